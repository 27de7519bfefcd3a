/* quarvex_reports.h: the C interface of QuarvexReports (libquarvex-reports).
 *
 * A host program in any language that can call C (C, C++, Python's ctypes, .NET P/Invoke, ...)
 * creates a service, sets its vendor and master connections and asks for one report at a time:
 * through quarvex_print_report with a request string, or through quarvex_call_method with a
 * typed print method's name and its report data as JSON (the same contract as
 * `quarvex-reports call`; `quarvex-reports call METHOD --example` prints a valid document).
 *
 * Threads: a service is used only on the thread that created it, freed included (the
 * component's apartment model; its database connections belong to that thread too). A call
 * from another thread does nothing and returns QUARVEX_E_WRONG_THREAD. Several services may
 * live on one thread; they share that thread's request state, as the component's objects do.
 *
 * Strings: every string in and out is UTF-8 and NUL-terminated. Strings passed in are copied
 * or used only during the call. Strings passed to a callback are valid only while it runs.
 * quarvex_last_error's text belongs to the service and stays valid until the next call with
 * that service (or its free); quarvex_version's and quarvex_method_name's are static. Nothing
 * the library returns is freed by the caller.
 *
 * Errors: no C++ exception crosses this interface; every call that can fail returns a
 * quarvex_status. Failures inside a report are shown to the user as the component always
 * shows them (the error dialog "Quarvex Error", or the "Error Encountered" message box) and
 * logged through the usage log; the call then returns QUARVEX_SHOWN_ERROR with the shown text
 * in quarvex_last_error. Without callbacks the built-in dialogs are used (a window on a
 * desktop, standard error otherwise) and usage is logged to the master database's UsageLog
 * table.
 */
#ifndef QUARVEX_REPORTS_H
#define QUARVEX_REPORTS_H

#include <stddef.h>

#if defined(_WIN32)
#  if defined(QUARVEX_REPORTS_BUILDING)
#    define QUARVEX_API __declspec(dllexport)
#  else
#    define QUARVEX_API __declspec(dllimport)
#  endif
#elif defined(QUARVEX_REPORTS_BUILDING)
#  define QUARVEX_API __attribute__((visibility("default")))
#else
#  define QUARVEX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A Boolean as the host's interface passes it: 16 bits, True = -1 (any non-zero value is
 * taken as true). */
typedef short quarvex_bool;
#define QUARVEX_TRUE ((quarvex_bool)-1)
#define QUARVEX_FALSE ((quarvex_bool)0)

typedef enum quarvex_status {
    QUARVEX_OK = 0,               /* done; nothing was shown to the user */
    QUARVEX_SHOWN_ERROR = 1,      /* done, but an error dialog or message box was shown */
    QUARVEX_E_NOT_CONNECTED = 2,  /* print_report before both connections are set (error 999) */
    QUARVEX_E_CONNECTION = 3,     /* a connection string is malformed or cannot be opened */
    QUARVEX_E_UNKNOWN_METHOD = 4, /* no typed print method of that name */
    QUARVEX_E_INVALID_ARGUMENT = 5, /* a null service, or a required string missing */
    QUARVEX_E_WRONG_THREAD = 6,   /* the service belongs to another thread */
    QUARVEX_E_FAILED = 7          /* any other failure; see quarvex_last_error */
} quarvex_status;

/* The icon of a message box. */
typedef enum quarvex_icon {
    QUARVEX_ICON_NONE = 0,
    QUARVEX_ICON_INFORMATION = 1,
    QUARVEX_ICON_CRITICAL = 2
} quarvex_icon;

/* The host's error dialog: title "Quarvex Error", text of three lines joined by CR LF. */
typedef void (*quarvex_error_dialog_fn)(void* user_data, const char* title, const char* text);
/* The platform's plain message box (e.g. "Error Encountered"). */
typedef void (*quarvex_message_box_fn)(void* user_data, const char* title, const char* text,
                                       quarvex_icon icon);
/* One usage-log entry. A usage event has an outcome ("Previewed", "Printed (No Preview)"),
 * a category and a label, and error_text NULL; an error entry has outcome "Error", empty
 * category and label, and the error's text. */
typedef void (*quarvex_usage_log_fn)(void* user_data, const char* outcome, const char* category,
                                     const char* label, const char* error_text);

/* An opaque print service. */
typedef struct quarvex_service quarvex_service;

/* The library's version, e.g. "1.0.0". */
QUARVEX_API const char* quarvex_version(void);

/* Creates a service for the calling thread into *out (NULL on failure). */
QUARVEX_API quarvex_status quarvex_service_create(quarvex_service** out);
/* Frees a service and closes its connections; NULL does nothing. */
QUARVEX_API quarvex_status quarvex_service_free(quarvex_service* service);

/* Opens the vendor (jobs and report tables) or master (firm, users, settings) database by
 * connection string: "sqlite:PATH", "postgresql://user[:password]@host[:port]/database" or
 * "odbc:<ODBC connection string>". NULL or "" unsets it. On failure the earlier connection
 * is kept. */
QUARVEX_API quarvex_status quarvex_set_vendor_connection(quarvex_service* service,
                                                         const char* connection_string);
QUARVEX_API quarvex_status quarvex_set_master_connection(quarvex_service* service,
                                                         const char* connection_string);

/* The host's own dialogs and log. A NULL function restores the built-in one. Callbacks run
 * on the service's thread, during the call that shows or logs. */
QUARVEX_API quarvex_status quarvex_set_error_dialog(quarvex_service* service,
                                                    quarvex_error_dialog_fn fn, void* user_data);
QUARVEX_API quarvex_status quarvex_set_message_box(quarvex_service* service,
                                                   quarvex_message_box_fn fn, void* user_data);
QUARVEX_API quarvex_status quarvex_set_usage_log(quarvex_service* service,
                                                 quarvex_usage_log_fn fn, void* user_data);

/* Runs a request string, e.g. "armarkup MarkupReport1 true 1 345 false true false |x |"
 * (report, table, preview, user, job, Excel, PDF, ...). QUARVEX_E_NOT_CONNECTED (error 999)
 * when either connection is unset; errors inside the request give QUARVEX_SHOWN_ERROR. */
QUARVEX_API quarvex_status quarvex_print_report(quarvex_service* service, const char* request);

/* Runs a typed print method by name (e.g. "PrintFinalGlassPortraitReport") with its report
 * data as JSON (NULL for a method that needs none). The optional arguments: vendor_path
 * (NULL: ""), preview (the methods' default is QUARVEX_TRUE; QUARVEX_FALSE prints on the
 * default printer, or where QUARVEX_PRINTER says), export_excel and export_pdf (for the
 * methods that export), report_format (PrintMultipleElevationGlassReports; NULL: "").
 * Report data that cannot be read is shown like any failure of the method. */
QUARVEX_API quarvex_status quarvex_call_method(quarvex_service* service, const char* method,
                                               const char* data_json, const char* vendor_path,
                                               quarvex_bool preview, quarvex_bool export_excel,
                                               quarvex_bool export_pdf,
                                               const char* report_format);

/* Prints the bid package of a job: several of its reports, one after another, in one PDF at
 * output_file, a bookmark per report, each report numbering its own pages; the file is written
 * only when every report printed. report_names holds report_count names in print order
 * (quarvex_bid_package_report_name lists them); NULL or 0 prints the default package.
 * user_id is the estimator the headings show. QUARVEX_E_NOT_CONNECTED without both
 * connections; QUARVEX_E_INVALID_ARGUMENT for an unknown report name or no output file; a
 * report that fails shows its error and gives QUARVEX_SHOWN_ERROR, and no file is written. */
QUARVEX_API quarvex_status quarvex_print_bid_package(quarvex_service* service, int job_id,
                                                     int user_id, const char* output_file,
                                                     const char* const* report_names,
                                                     size_t report_count);
/* The name of the index-th report a bid package can hold, NULL past the last. */
QUARVEX_API const char* quarvex_bid_package_report_name(size_t index);

/* The name of the index-th typed print method, NULL past the last. */
QUARVEX_API const char* quarvex_method_name(size_t index);

/* What went wrong in the service's last call ("" after QUARVEX_OK): the error's description,
 * or the text last shown to the user. Owned by the service; valid until its next call. */
QUARVEX_API const char* quarvex_last_error(const quarvex_service* service);
/* The error number of the last call: 999 for the component's own conditions (a missing
 * connection), the platform's number otherwise, 0 when there was none. */
QUARVEX_API int quarvex_last_error_number(const quarvex_service* service);

#ifdef __cplusplus
}
#endif

#endif /* QUARVEX_REPORTS_H */
