# Reading objdump's listing of a PE image, sourced by the checks that read
# one (tests/app, tests/platform). The checks take the objdump to run as an
# argument, so tests/helpers/saved-listing.sh can stand in for it with a saved
# listing; a check never passes on a listing it could not read.
#
# binutils 2.40 (Debian 12) and 2.44 (Debian 13) print the same header
# fields and section table, but their import tables differ in every row:
#   2.40  <tab>vma:  Hint/Ord Member-Name Bound-To
#         <tab>44540<tab> 1032  AdjustTokenPrivileges       hint in decimal
#         <tab>8000019a<tab>  410  <none>                   by ordinal
#   2.44  <tab>vma:     Ordinal  Hint  Member-Name  Bound-To
#         <tab>000442dc  <none>  0408  AdjustTokenPrivileges hint in hex
#         <tab>000442fc    410  <none> <none>               by ordinal
# (2.40's vma is that of the hint and name, 2.44's that of the address slot.)

# objdump's words are read: in English, whatever the host's language.
export LC_ALL=C

# objdump_listing OUT OBJDUMP ARG...: what OBJDUMP prints for ARG... in OUT;
# exits when objdump fails or prints nothing.
objdump_listing() {
    out=$1
    shift
    # Lines may end in CR LF where objdump is a Windows program.
    "$@" >"$out.raw" || { rm -f "$out.raw"; echo "$* failed"; exit 1; }
    tr -d '\r' <"$out.raw" >"$out"
    rm -f "$out.raw"
    [ -s "$out" ] || { echo "$* printed nothing"; exit 1; }
}

# import_rows LISTING: the import tables of an `objdump -p` listing, one
# "dll -" line for each DLL, then one "dll function" line for each function
# it imports by name, "dll #ordinal" by ordinal; DLL names in lower case.
# Exits with a message when the listing has no import table, a table with no
# DLL or a DLL with no function, or a line of a table in neither format.
import_rows() {
    awk '
        function fail(message) { print message >"/dev/stderr"; failed = 1; exit 2 }
        /^The Import Tables/ { seen = 1; tables = 1; next }
        !tables { next }
        /^[^[:space:]]/ { tables = 0; dll = ""; next } # the next part of the listing
        /^[[:space:]]*DLL Name: / {
            dll = tolower($3); format = ""; dlls++; name[dlls] = dll; rows[dlls] = 0
            print dll, "-"; next
        }
        dll == "" { next } # the table of descriptors
        /^$/ { dll = ""; next }
        format == "" && $0 == "\tvma:  Hint/Ord Member-Name Bound-To" { format = "2.40"; next }
        format == "" && $0 == "\tvma:     Ordinal  Hint  Member-Name  Bound-To" { format = "2.44"; next }
        format == "2.40" && /^\t[0-9a-f]+\t *[0-9]+  [^ ]/ {
            print dll, ($3 == "<none>" ? "#" $2 : $3); rows[dlls]++; next
        }
        format == "2.44" && /^\t[0-9a-f]+  <none>  [0-9a-f]+  [^ ]/ { print dll, $4; rows[dlls]++; next }
        format == "2.44" && /^\t[0-9a-f]+ +[0-9]+  <none> <none>/ { print dll, "#" $2; rows[dlls]++; next }
        { fail("line " NR " is not in an import table as binutils 2.40 or 2.44 prints it:\n" $0) }
        END {
            if (failed) exit 2
            if (!seen) fail("no import tables in the listing")
            if (!dlls) fail("no DLL in the import tables")
            for (i = 1; i <= dlls; i++)
                if (!rows[i]) fail("no function listed under " name[i])
        }' "$1"
}
