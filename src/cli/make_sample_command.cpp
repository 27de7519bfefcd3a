// quarvex-reports make-sample --vendor CONN --master CONN [--data-dir DIR]
// Writes the sample jobs (the medical office, job 1; a small dental storefront, job 2; a job of
// Nulls and empty tables, job 3; estimator user 1) into the two databases and prints the names
// of the report tables it filled, one a line, for the report requests that use them. With
// --data-dir it also writes the report data of the typed parts and elevation methods for each
// job (the multi-elevation glass report's for job 1), as JSON files that `call` reads.

#include "cli/commands.hpp"
#include "data/sample/elevation_glass_data.hpp"
#include "data/sample/elevation_report_data.hpp"
#include "data/sample/parts_report_data.hpp"
#include "data/sample/sample_writer.hpp"
#include "platform/core/error.hpp"
#include "platform/db/connection.hpp"

#include <iostream>
#include <optional>

namespace qr::cli {
namespace {

constexpr const char* kUsage =
    "Usage: quarvex-reports make-sample --vendor CONN --master CONN [--data-dir DIR]\n\n"
    "Writes the sample jobs into a vendor and a master database, creating the tables where\n"
    "they are missing and replacing the rows of an earlier run, then prints the names of the\n"
    "report tables it filled. --data-dir DIR also writes, for each sample job, the report data\n"
    "of the typed parts and elevation parts methods as DIR/<method>-job<id>.json, for\n"
    "'quarvex-reports call', and the elevations of job 1 as\n"
    "DIR/PrintMultipleElevationGlassReports-job1.json (the report format is call's\n"
    "--report-format).\n\n"
    "CONN is sqlite:PATH, postgresql://user[:password]@host[:port]/database or\n"
    "odbc:<ODBC connection string> (tables are created on SQLite and PostgreSQL).\n";

struct Options {
    std::string vendor, master, dataDir;
    bool help = false;
};

/// What an option's value is, for messages.
std::string what(const std::string& option) {
    return option == "--data-dir" ? "a folder" : "a connection string";
}

/// The options, or a message saying what is wrong with them.
std::optional<Options> parse(const Args& args, std::string& problem) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = nullptr;
        std::string name = arg, value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--vendor")
            target = &options.vendor;
        if (name == "--master")
            target = &options.master;
        if (name == "--data-dir")
            target = &options.dataDir;
        if (!target) {
            problem = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                problem = name + " needs " + what(name);
                return std::nullopt;
            }
            value = args[++i];
        }
        if (value.empty()) {
            problem = name + " needs " + what(name);
            return std::nullopt;
        }
        *target = value;
    }
    if (!options.help && (options.vendor.empty() || options.master.empty())) {
        problem = options.vendor.empty() ? "--vendor is missing" : "--master is missing";
        return std::nullopt;
    }
    return options;
}

} // namespace

int runMakeSample(const Args& args) {
    std::string problem;
    const std::optional<Options> options = parse(args, problem);
    if (!options) {
        std::cerr << "quarvex-reports make-sample: " << problem << "\n\n" << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    try {
        db::Connection vendor(options->vendor);
        db::Connection master(options->master);
        for (const std::string& table : data::sample::writeSample(vendor, master))
            std::cout << table << "\n";
        if (!options->dataDir.empty()) {
            data::sample::writePartsReportData(options->dataDir);
            data::sample::writeElevationReportData(options->dataDir);
            data::sample::writeElevationGlassReportData(options->dataDir);
        }
        return 0;
    } catch (const Error& error) {
        std::cerr << "quarvex-reports make-sample: " << error.description() << "\n";
        return 1;
    }
}

} // namespace qr::cli
