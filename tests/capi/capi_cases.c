/* Runs the cases of cases.tsv through libtessarin.so from plain C:
   capi_cases CASES LOCATION OUTDIR. Prints each case that fails and ends with status 1 then. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "capi/tessarin.h"

/* Reads a table of tab-separated cases, makes one library call per line and compares the status
   and a check with what the line expects. main splits the line and turns two of its fields into
   arguments with Argument; Run makes the call and Holds judges what came of it. The account, the
   list and the last barcode live in file statics, so a case works on what earlier lines left
   behind and the order of the table matters. A failed case is counted and the run goes on, while a
   line with too few fields ends it. */
enum { kFields = 8, kText = 1024 };

/* Indexed by the status value itself, so the names must stand in the numeric order of tsr_status,
   with TSR_FAILED last. */
static const char* const kStatusNames[] = {"TSR_OK",    "TSR_REFUSED",    "TSR_DUPLICATE",
                                           "TSR_BUSY",  "TSR_BAD_HANDLE", "TSR_BAD_ARGUMENT",
                                           "TSR_FAILED"};

static const char* location;
static const char* outdir;
static tsr_account* account;
/* Closing clears this flag but leaves the pointer, so a later case can still pass the closed
   handle to the library. */
static int accountOpen;
static tsr_list* list;
/* Works as accountOpen does: free_list clears the flag and keeps the pointer for later cases. */
static int listLive;
/* The barcode of the latest successful store; a store that fails leaves the earlier one in place. */
static char last[kText];

/* An argument: "-" is null, \xHH a byte, $LOCATION, $OUT and $LAST what they name. */
static const char* Argument(const char* field, char* buffer) {
    char* out = buffer;
    /* Only a lone "-" becomes null. An empty field gives an empty string, so the table can tell
       the two apart. */
    if (strcmp(field, "-") == 0) return NULL;
    while (*field) {
        if (strncmp(field, "$LOCATION", 9) == 0) {
            out += sprintf(out, "%s", location);
            field += 9;
        } else if (strncmp(field, "$OUT", 4) == 0) {
            out += sprintf(out, "%s", outdir);
            field += 4;
        } else if (strncmp(field, "$LAST", 5) == 0) {
            out += sprintf(out, "%s", last);
            field += 5;
        } else if (field[0] == '\\' && field[1] == 'x') {
            /* Exactly two digits are read, so \x412 gives the byte 0x41 and then the character 2. */
            char hex[3] = {field[2], field[3], 0};
            *out++ = (char)strtol(hex, NULL, 16);
            field += 4;
        } else {
            *out++ = *field++;
        }
    }
    *out = 0;
    return buffer;
}

/* Takes over fresh and frees the list held before, so one list at most is live. Run calls it only
   after TSR_OK, so a failed call leaves the previous list for the cases that follow. */
static void TakeList(tsr_list* fresh) {
    if (listLive) tsr_list_free(list);
    list = fresh;
    listLive = fresh != NULL;
}

static int ListRows(void) {
    /* Stays -1 when the call sets no count, which then fails a check such as rows=0 too. */
    int rows = -1;
    tsr_list_size(list, &rows, NULL);
    return rows;
}

/* The text of the list's first row in the named column, or null. */
static const char* ListField(const char* name) {
    int columns = 0;
    tsr_list_size(list, NULL, &columns);
    for (int c = 0; c < columns; ++c) {
        const char* column = NULL;
        const char* text = NULL;
        if (tsr_list_column(list, c, &column) == TSR_OK && strcmp(column, name) == 0 &&
            tsr_list_text(list, 0, c, &text) == TSR_OK)
            return text;
    }
    return NULL;
}

/* Runs one call; *text receives a text it answers (a barcode, a list text). */
static tsr_status Run(const char* call, const char* a1, const char* a2, char* text, int* number) {
    /* The answer for a call name that no branch below knows. */
    tsr_status s = TSR_FAILED;
    if (strcmp(call, "open") == 0 || strcmp(call, "open_at") == 0) {
        const int at = strcmp(call, "open_at") == 0;
        if (accountOpen) tsr_close(account);
        /* Cleared before the new open, so that a failed one does not leave the account marked as
           open. */
        accountOpen = 0;
        /* open uses the location from the command line and passes both arguments after it; open_at
           takes the location from its first argument and passes null last. */
        s = tsr_open(at ? a1 : location, at ? a2 : a1, at ? NULL : a2, &account);
        accountOpen = s == TSR_OK;
    } else if (strcmp(call, "close") == 0) {
        s = tsr_close(account);
        accountOpen = 0;
    } else if (strcmp(call, "rules") == 0 || strcmp(call, "rules_null") == 0) {
        tsr_list* fresh = NULL;
        s = tsr_list_rules(strcmp(call, "rules") == 0 ? account : NULL, &fresh);
        if (s == TSR_OK) TakeList(fresh);
    } else if (strcmp(call, "store") == 0) {
        char pairs[kText];
        const char* names[kFields];
        const char* values[kFields];
        int count = 0;
        char* barcode = NULL;
        /* strtok and the cut at '=' write into the text, so they work on a copy. names and values
           point into that copy: "a=1;b=2" gives a count of 2, with names a and b and values 1 and
           2. A null argument gives no pairs. */
        snprintf(pairs, sizeof pairs, "%s", a2 ? a2 : "");
        for (char* pair = strtok(pairs, ";"); pair && count < kFields; pair = strtok(NULL, ";")) {
            char* equals = strchr(pair, '=');
            if (!equals) continue;
            *equals = 0;
            names[count] = pair;
            values[count++] = equals + 1;
        }
        s = tsr_store_barcode(account, a1, names, values, count, &barcode);
        if (s == TSR_OK) {
            /* Copied before the barcode is freed: to last for $LAST in later cases, and to text
               for this case's own check. */
            snprintf(last, sizeof last, "%s", barcode);
            snprintf(text, kText, "%s", barcode);
        }
        /* Reached whatever the status, which is why barcode starts as null. */
        tsr_free(barcode);
    } else if (strcmp(call, "decode") == 0) {
        tsr_list* fresh = NULL;
        s = tsr_decode_barcode(account, a1, a2, &fresh);
        if (s == TSR_OK) TakeList(fresh);
    } else if (strcmp(call, "list") == 0) {
        tsr_list* fresh = NULL;
        s = tsr_list_barcodes(account, a1, &fresh);
        if (s == TSR_OK) TakeList(fresh);
    } else if (strcmp(call, "list_text") == 0) {
        const char* t = NULL;
        s = tsr_list_text(list, atoi(a1), atoi(a2), &t);
        if (s == TSR_OK) snprintf(text, kText, "%s", t);
    } else if (strcmp(call, "free_list") == 0) {
        s = tsr_list_free(list);
        listLive = 0;
    } else if (strcmp(call, "labels") == 0) {
        s = tsr_write_labels(account, a1, a2, number);
    }
    return s;
}

/* Whether the case's check holds. */
static int Holds(const char* check, const char* text, int number) {
    if (strcmp(check, "-") == 0) return 1;
    if (strncmp(check, "rows>=", 6) == 0) return ListRows() >= atoi(check + 6);
    if (strncmp(check, "rows=", 5) == 0) return ListRows() == atoi(check + 5);
    if (strncmp(check, "text=", 5) == 0) return strcmp(text, check + 5) == 0;
    if (strncmp(check, "written>=", 9) == 0) return number >= atoi(check + 9);
    if (strncmp(check, "error~", 6) == 0) return strstr(tsr_last_error(), check + 6) != NULL;
    /* Cut at the first '=', so field:a=b=c compares column a with "b=c". */
    if (strncmp(check, "field:", 6) == 0) {
        char name[kText];
        snprintf(name, sizeof name, "%s", check + 6);
        char* equals = strchr(name, '=');
        if (!equals) return 0;
        *equals = 0;
        const char* value = ListField(name);
        return value && strcmp(value, equals + 1) == 0;
    }
    /* A check of an unknown form fails its case, so a misspelt one does not pass unnoticed. */
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s CASES LOCATION OUTDIR\n", argv[0]);
        return 2;
    }
    location = argv[2];
    outdir = argv[3];
    FILE* cases = fopen(argv[1], "r");
    if (!cases) return 2;
    char line[4 * kText];
    int failed = 0, run = 0;
    while (fgets(line, sizeof line, cases)) {
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '#' || line[0] == 0) continue;
        char* field[7] = {0};
        char* rest = line;
        /* Seven fields need six tabs: 0 names the case, 1 the call, 2 and 3 its arguments, 5 the
           expected status name and 6 the check. */
        for (int f = 0; f < 7; ++f) {
            field[f] = rest;
            char* tab = rest ? strchr(rest, '\t') : NULL;
            if (tab) *tab = 0;
            rest = tab ? tab + 1 : NULL;
        }
        if (!field[6]) {
            fprintf(stderr, "bad case line: %s\n", line);
            return 2;
        }
        char b1[kText], b2[kText], text[kText] = "";
        /* A call that writes no number leaves -1, so written>=0 fails for it. */
        int number = -1;
        const tsr_status s =
            Run(field[1], Argument(field[2], b1), Argument(field[3], b2), text, &number);
        const char* name = s >= 0 && s <= TSR_FAILED ? kStatusNames[s] : "?";
        ++run;
        if (strcmp(name, field[5]) != 0 || !Holds(field[6], text, number)) {
            ++failed;
            printf("FAIL %s: %s (%s) %s\n", field[0], name, tsr_last_error(), text);
        }
    }
    fclose(cases);
    if (listLive) tsr_list_free(list);
    if (accountOpen) tsr_close(account);
    /* CApiTest searches the output for " cases, 0 failed", so this wording must change together
       with that test. */
    printf("%d cases, %d failed\n", run, failed);
    fflush(stdout);
    return failed ? 1 : 0;
}
