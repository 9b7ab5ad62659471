#!/usr/bin/env bash
# Prepares the system's default printer for the printing test: starts the CUPS scheduler when
# none is running (a CI machine starts no services) and adds the PDF queue of cups-pdf as the
# default printer. It never fails the build: where CUPS cannot start, the test skips its real
# print job and says why.
set -u

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then sudo_cmd=(sudo -n); else
        echo "setup-printer: not root and no sudo; the real print job will be skipped"
        exit 0
    fi
fi

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "setup-printer: CUPS is not installed; the real print job will be skipped"
    exit 0
fi

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

if ! scheduler_running; then
    # Without -f cupsd puts itself into the background.
    "${sudo_cmd[@]}" cupsd || true
    for _ in $(seq 1 50); do
        scheduler_running && break
        sleep 0.2
    done
fi
if ! scheduler_running; then
    echo "setup-printer: the CUPS scheduler did not start; the real print job will be skipped"
    exit 0
fi

if ! lpstat -p PDF >/dev/null 2>&1; then
    "${sudo_cmd[@]}" lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd ||
        echo "setup-printer: could not add the PDF queue"
fi
"${sudo_cmd[@]}" lpadmin -d PDF 2>/dev/null || true
echo "setup-printer: $(lpstat -d 2>&1)"
exit 0
