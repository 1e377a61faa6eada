#!/bin/sh
# End-to-end run of printing through a real CUPS in a detached 80 x 25 tmux pane. The
# script starts its own cupsd on a private socket with two queues that write PDF files:
# "pdf", the default, turns text into PDF with the system's own text filter; "text" uses
# Ghostscript's text printer, whose PDF keeps the letters readable for pdftotext (the
# system's text filter writes its fonts without a Unicode map, so no program can read its
# text back). A list of 72 lines must come out as one page of the default queue, and the
# card and the list printed on WORTLUX_PRINTER=text must hold the card's word with its
# umlauts.
# Usage: cups_e2e.sh BINARY. Exit 77 (skipped) when tmux, CUPS, Ghostscript or poppler's
# tools are missing or when cupsd cannot start here.
set -u
binary=$1

session=cups
fail_fast=1
. "$(dirname "$0")/tmux_lib.sh"

skip() {
  echo "CUPS end-to-end print skipped: $1"
  exit 77
}

for tool in cupsd lpadmin lpstat lp pdftotext pdfinfo gs iconv; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian: cups-daemon, cups-client, cups-filters, ghostscript, poppler-utils)"
done
gslp=$(find /usr/share/ghostscript -name gslp.ps 2>/dev/null | head -n 1)
[ -n "$gslp" ] || skip "Ghostscript's gslp.ps is not installed"
[ -x /usr/lib/cups/filter/texttopdf ] || skip "the CUPS text filter texttopdf is not installed (cups-filters)"

# ---- a CUPS of the test's own: its files under $cups, its socket, its two queues ----
# The filters run as the CUPS user when cupsd runs as root: they must reach this place.
cups=$(mktemp -d)
chmod 755 "$cups"
mkdir "$cups/conf" "$cups/spool" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/out"
chmod 1777 "$cups/spool/tmp" "$cups/out"
cat >"$cups/conf/cups-files.conf" <<CONF
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
FileDevice Yes
CONF
cat >"$cups/conf/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultPolicy open
<Policy open>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
CONF

# A PDF "printer" on A4 whose jobs reach it through the given filter line.
ppd() {
  cat <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "WLXPDF.PPD"
*Manufacturer: "Wortlux test"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
$1
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
PPD
}
ppd '*cupsFilter2: "application/pdf application/pdf 0 -"' >"$cups/pdf.ppd"
ppd "*cupsFilter2: \"text/plain application/pdf 0 $cups/textpdf\"" >"$cups/text.ppd"

# The filter of the "text" queue: UTF-8 text to Latin-1 for Ghostscript's text printer.
cat >"$cups/textpdf" <<FILTER
#!/bin/sh
# A CUPS filter: job-id user title copies options [file]
[ \$# -ge 6 ] && exec <"\$6"
tmp=\$(mktemp -d)
iconv -f UTF-8 -t ISO-8859-1//TRANSLIT >"\$tmp/job.txt" || exit 1
gs -q -dNOSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="\$tmp/job.pdf" \\
  -- "$gslp" "\$tmp/job.txt" >&2 || exit 1
cat "\$tmp/job.pdf"
rm -rf "\$tmp"
FILTER
chmod 755 "$cups/textpdf"

cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
stop_cupsd() {
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  rm -rf "$cups"
}
trap 'status=$?; stop_cupsd; (exit $status); cleanup' EXIT

export CUPS_SERVER="$cups/cups.sock"
unset LPDEST PRINTER WORTLUX_PRINTER
i=0
until lpstat -r 2>/dev/null | grep -q 'is running' || [ $i -ge 100 ]; do sleep 0.1; i=$((i + 1)); done
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  cat "$cups/log/cupsd.out" "$cups/log/error_log" 2>/dev/null | tail -n 5
  skip "cupsd did not start here"
fi
for queue in pdf text; do
  lpadmin -p "$queue" -E -v "file://$cups/out/$queue.pdf" -P "$cups/$queue.ppd" 2>"$cups/log/lpadmin" ||
    { cat "$cups/log/lpadmin"; skip "cupsd did not take the queue $queue"; }
done
lpadmin -d pdf || skip "cupsd did not take pdf as its default queue"

# Waits until the queue has printed a PDF into its file; false after 30 seconds.
printed() {
  i=0
  while [ $i -lt 300 ]; do
    if [ -z "$(lpstat -o 2>/dev/null)" ] && pdfinfo "$cups/out/$1.pdf" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "--- cupsd's log:"
  tail -n 20 "$cups/log/error_log"
  return 1
}

box="$work/box"
mkdir "$box"

# ---- the default queue: a list of one page of the driver's 72 lines is one sheet ----
start_new_box "cd '$box' && '$binary'"
text "Käse"
keys Enter
text "cheese"
escape
wait_for '│ WORTLUX +1/0' || fail "the card was not counted"
keys M-r
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not open"
text "i"
printed pdf || fail "the default queue printed no PDF"
[ "$(pdfinfo "$cups/out/pdf.pdf" | sed -n 's/^Pages: *//p')" = 1 ] ||
  fail "the list's page of 72 lines did not fit one sheet: $(pdfinfo "$cups/out/pdf.pdf" | grep Pages)"
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

# ---- WORTLUX_PRINTER=text: the card and the list, read back from the PDF ----
start_pane "cd '$box' && WORTLUX_PRINTER=text '$binary'; echo EXIT=\$?"
wait_for '^Mit einer \[Taste\] bestätigen' || fail "key hint of the information window"
keys Enter
wait_for 'Vokabel\.+Käse' || fail "the card is not shown"
keys M-r
wait_for 'Aktuelle Karte' || fail "the Drucken menu did not open"
text "k"
printed text || fail "the text queue printed no PDF of the card"
pdftotext -layout "$cups/out/text.pdf" "$work/card.txt"
grep -q 'Vokabel\.*Käse' "$work/card.txt" || fail "the card's word with its umlaut is not in the PDF: $(head -c 300 "$work/card.txt")"
grep -q 'cheese' "$work/card.txt" || fail "the card's translation is not in the PDF"
rm "$cups/out/text.pdf"
wait_for 'L.ste aller Vokabeln' || fail "the Drucken menu did not stay open"
text "i"
printed text || fail "the text queue printed no PDF of the list"
pdftotext -layout "$cups/out/text.pdf" "$work/list.txt"
grep -q 'Übersetzungen' "$work/list.txt" || fail "the list's header lost its umlaut: $(head -c 300 "$work/list.txt")"
grep -q 'Käse  *cheese' "$work/list.txt" || fail "the list line is not in the PDF: $(grep -i cheese "$work/list.txt")"
escape
keys M-x
wait_for '^EXIT=0$' || fail "Alt-X did not end the program with 0"

finish
