#!/usr/bin/env python3
"""Runs the cases of cases.tsv through libtessarin.so with ctypes:
capi_cases.py LIBRARY CASES LOCATION OUTDIR. Prints each case that fails; status 1 then."""
import ctypes
import re
import sys

STATUS = ["TSR_OK", "TSR_REFUSED", "TSR_DUPLICATE", "TSR_BUSY", "TSR_BAD_HANDLE",
          "TSR_BAD_ARGUMENT", "TSR_FAILED"]

lib_path, cases_path, location, outdir = sys.argv[1:5]
lib = ctypes.CDLL(lib_path)
P = ctypes.c_void_p
S = ctypes.c_char_p
PP = ctypes.POINTER(ctypes.c_void_p)
INT = ctypes.POINTER(ctypes.c_int)
for name, args in {
    "tsr_open": [S, S, S, PP], "tsr_close": [P], "tsr_list_rules": [P, PP],
    "tsr_store_barcode": [P, S, ctypes.POINTER(S), ctypes.POINTER(S), ctypes.c_int, PP],
    "tsr_decode_barcode": [P, S, S, PP], "tsr_list_barcodes": [P, S, PP],
    "tsr_write_labels": [P, S, S, INT], "tsr_list_size": [P, INT, INT],
    "tsr_list_column": [P, ctypes.c_int, ctypes.POINTER(S)],
    "tsr_list_text": [P, ctypes.c_int, ctypes.c_int, ctypes.POINTER(S)], "tsr_list_free": [P],
}.items():
    getattr(lib, name).argtypes = args
    getattr(lib, name).restype = ctypes.c_int
lib.tsr_last_error.restype = S
lib.tsr_free.argtypes = [P]


def last_error():
    return lib.tsr_last_error().decode("utf-8")


class Run:
    def __init__(self):
        self.account = P()
        self.account_open = False
        self.list = P()
        self.list_live = False
        self.last = ""

    def argument(self, field):
        if field == "-":
            return None
        text = (field.replace("$LOCATION", location).replace("$OUT", outdir)
                .replace("$LAST", self.last))
        return re.sub(rb"\\x([0-9a-fA-F]{2})", lambda m: bytes([int(m.group(1), 16)]),
                      text.encode("utf-8"))

    def take_list(self, fresh):
        if self.list_live:
            lib.tsr_list_free(self.list)
        self.list, self.list_live = fresh, True

    def rows(self):
        rows = ctypes.c_int(-1)
        lib.tsr_list_size(self.list, ctypes.byref(rows), None)
        return rows.value

    def field(self, name):
        columns = ctypes.c_int(0)
        lib.tsr_list_size(self.list, None, ctypes.byref(columns))
        for c in range(columns.value):
            column, text = S(), S()
            if (lib.tsr_list_column(self.list, c, ctypes.byref(column)) == 0
                    and column.value.decode() == name
                    and lib.tsr_list_text(self.list, 0, c, ctypes.byref(text)) == 0):
                return text.value.decode("utf-8")
        return None

    def call(self, call, a1, a2):
        text, number = "", ctypes.c_int(-1)
        if call in ("open", "open_at"):
            if self.account_open:
                lib.tsr_close(self.account)
            at = call == "open_at"
            self.account = P()
            s = lib.tsr_open(a1 if at else location.encode(), a2 if at else a1,
                             None if at else a2, ctypes.byref(self.account))
            self.account_open = s == 0
        elif call == "close":
            s = lib.tsr_close(self.account)
            self.account_open = False
        elif call in ("rules", "rules_null"):
            fresh = P()
            s = lib.tsr_list_rules(self.account if call == "rules" else None, ctypes.byref(fresh))
            if s == 0:
                self.take_list(fresh)
        elif call == "store":
            pairs = [p.split(b"=", 1) for p in (a2 or b"").split(b";") if b"=" in p]
            names = (S * max(len(pairs), 1))(*[n for n, _ in pairs])
            values = (S * max(len(pairs), 1))(*[v for _, v in pairs])
            barcode = P()
            s = lib.tsr_store_barcode(self.account, a1, names, values, len(pairs),
                                      ctypes.byref(barcode))
            if s == 0:
                text = self.last = ctypes.string_at(barcode).decode("utf-8")
            lib.tsr_free(barcode)
        elif call == "decode":
            fresh = P()
            s = lib.tsr_decode_barcode(self.account, a1, a2, ctypes.byref(fresh))
            if s == 0:
                self.take_list(fresh)
        elif call == "list":
            fresh = P()
            s = lib.tsr_list_barcodes(self.account, a1, ctypes.byref(fresh))
            if s == 0:
                self.take_list(fresh)
        elif call == "list_text":
            t = S()
            s = lib.tsr_list_text(self.list, int(a1), int(a2), ctypes.byref(t))
            if s == 0:
                text = t.value.decode("utf-8")
        elif call == "free_list":
            s = lib.tsr_list_free(self.list)
            self.list_live = False
        elif call == "labels":
            s = lib.tsr_write_labels(self.account, a1, a2, ctypes.byref(number))
        else:
            raise ValueError(call)
        return s, text, number.value

    def holds(self, check, text, number):
        if check == "-":
            return True
        kind, _, value = re.match(r"(rows>=|rows=|text=|written>=|error~|field:)(.*)",
                                  check).group(1, 1, 2)
        if kind == "rows>=":
            return self.rows() >= int(value)
        if kind == "rows=":
            return self.rows() == int(value)
        if kind == "text=":
            return text == value
        if kind == "written>=":
            return number >= int(value)
        if kind == "error~":
            return value in last_error()
        name, _, expected = value.partition("=")
        return self.field(name) == expected


def main():
    run, failed, count = Run(), 0, 0
    with open(cases_path, encoding="utf-8") as cases:
        for line in cases:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            name, call, a1, a2, _a3, expected, check = line.split("\t")
            s, text, number = run.call(call, run.argument(a1), run.argument(a2))
            count += 1
            status = STATUS[s] if 0 <= s < len(STATUS) else "?"
            if status != expected or not run.holds(check, text, number):
                failed += 1
                print(f"FAIL {name}: {status} ({last_error()}) {text}")
    if run.list_live:
        lib.tsr_list_free(run.list)
    if run.account_open:
        lib.tsr_close(run.account)
    print(f"{count} cases, {failed} failed")
    return 1 if failed else 0


sys.exit(main())
