#!/bin/sh
# A stand-in for a desktop's file chooser program (zenity, kdialog) that the chooser tests put
# on PATH under that name. Like the real ones it can pick a folder only when it is asked for
# folders ("--directory", "--getexistingdirectory"); asked for files, it picks nothing, as a
# user who wants a folder there must cancel. Each call is noted in $KESTRELO_STANDIN_LOG.
[ -n "$KESTRELO_STANDIN_LOG" ] && echo "$(basename "$0") $*" >> "$KESTRELO_STANDIN_LOG"
for arg in "$@"; do
    case "$arg" in
        --directory|--getexistingdirectory)
            [ -n "$KESTRELO_STANDIN_PICK" ] && echo "$KESTRELO_STANDIN_PICK" && exit 0
            exit 1 ;;
    esac
done
exit 1
