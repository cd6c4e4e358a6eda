/* Tessarin for hosts that are not written in C++: barcode rules, storing, decoding, listing and
 * labelling the barcodes of an account, as a login user of it.
 *
 * Conventions:
 *  - Every text in and out is UTF-8 and ends with a NUL.
 *  - Every function answers a tsr_status; TSR_OK is success. After any other answer,
 *    tsr_last_error() gives the reason in Chinese, as the windows would say it.
 *  - Handles are opaque. A null, closed or freed handle is refused with TSR_BAD_HANDLE; it is
 *    never read.
 *  - What the library hands out is owned by the caller until given back: an account with
 *    tsr_close, a list with tsr_list_free, a text with tsr_free. Texts read from a list stay
 *    owned by the list.
 *  - No C++ exception leaves the library.
 *  - An account is used from one thread at a time.
 */
#ifndef TESSARIN_H
#define TESSARIN_H

#ifdef __cplusplus
extern "C" {
#endif

#define TSR_API __attribute__((visibility("default")))

typedef enum tsr_status {
    TSR_OK = 0,
    /* The component refused: a value that does not fit, a missing right, an unknown user,
       rule, stock item or barcode, a condition that is not one read-only query. */
    TSR_REFUSED = 1,
    /* A barcode of that text is already stored. */
    TSR_DUPLICATE = 2,
    /* Another user holds the data too long; the call may be made again. */
    TSR_BUSY = 3,
    /* The handle is null, closed or was never handed out. */
    TSR_BAD_HANDLE = 4,
    /* An argument is missing, out of range or not UTF-8. */
    TSR_BAD_ARGUMENT = 5,
    /* Something failed that the component does not know (a database or file failure). */
    TSR_FAILED = 6
} tsr_status;

typedef struct tsr_account tsr_account;
typedef struct tsr_list tsr_list;

/* The reason of the last call on this thread that did not answer TSR_OK, in Chinese; empty
   after a call that succeeded. Owned by the library until the next call on this thread. */
TSR_API const char* tsr_last_error(void);

/* Gives back a text the library handed out. Null is allowed. */
TSR_API void tsr_free(char* text);

/* Opens the account at location (an SQLite account file or a postgresql:// URL) and logs in
   as user_id on login_date ("yyyy-mm-dd"; null or empty for today). */
TSR_API tsr_status tsr_open(const char* location, const char* user_id, const char* login_date,
                            tsr_account** account);
/* Logs out, gives back every right taken and closes the account. */
TSR_API tsr_status tsr_close(tsr_account* account);

/* The barcode rules: columns ruleId, ruleName, barCodeType, length. */
TSR_API tsr_status tsr_list_rules(tsr_account* account, tsr_list** rules);

/* Composes a barcode for the stock item by the rule assigned to it (or to its class) from the
   given values, stores it and hands out its text. names are fields of the barcode list
   (cVenCode, cWhCode, cPostion, cBatch, dMDate, dVDate, fUnitCost, cFree1 ... cFree10); a serial
   segment gets the next number. Needs the right to generate barcodes. */
TSR_API tsr_status tsr_store_barcode(tsr_account* account, const char* stock_code,
                                     const char* const* names, const char* const* values, int count,
                                     char** barcode);

/* The values a barcode text of the stock item's rule holds: one row, a column per field. */
TSR_API tsr_status tsr_decode_barcode(tsr_account* account, const char* stock_code,
                                      const char* barcode, tsr_list** values);

/* The stored barcodes that satisfy a condition over the barcode list's columns (null or empty
   for all), in barcode order, with the columns of the barcode list (cbarcode, cInvCode, ...). */
TSR_API tsr_status tsr_list_barcodes(tsr_account* account, const char* condition,
                                     tsr_list** barcodes);

/* Writes a PDF label sheet of the barcodes that satisfy the condition to pdf_path; written
   (may be null) is told how many labels. Refused when no barcode satisfies it. */
TSR_API tsr_status tsr_write_labels(tsr_account* account, const char* condition,
                                    const char* pdf_path, int* written);

/* A list's size, column names and texts. */
TSR_API tsr_status tsr_list_size(const tsr_list* list, int* rows, int* columns);
TSR_API tsr_status tsr_list_column(const tsr_list* list, int column, const char** name);
TSR_API tsr_status tsr_list_text(const tsr_list* list, int row, int column, const char** text);
TSR_API tsr_status tsr_list_free(tsr_list* list);

#ifdef __cplusplus
}
#endif

#endif /* TESSARIN_H */
