#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR, then: every file in its place, the
# installed programs running and naming the project's version, the manual
# pages saying what --help says (rendered by groff, word for word), the
# desktop entry and the AppStream data valid, and the shell completion
# offering the programs' own commands and options.
#
#   check_install.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
status=0
fail() {
    echo "install test: $*" >&2
    status=1
}

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
usr="$dest/usr"

# Every file in its place.
files=(
    bin/veskar bin/vsktool
    share/man/man6/veskar.6 share/man/man1/vsktool.1
    share/applications/veskar.desktop
    share/metainfo/io.github.veskar.veskar.metainfo.xml
    share/icons/hicolor/scalable/apps/veskar.svg
    share/bash-completion/completions/veskar share/bash-completion/completions/vsktool
    share/doc/veskar/README.md
    share/veskar/demo/LICENSE share/veskar/demo/vk_data.vsk share/veskar/demo/vk_gra.vsk
    share/veskar/demo/movies/sunrise.avi
)
for size in 16 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/veskar.png"); done
for f in "${files[@]}"; do
    [ -s "$usr/$f" ] || fail "missing or empty: /usr/$f"
done
# The whole built demo, and nothing a test run left in its folder.
(cd "$build/games/demo" && find . -type f ! -path './save/*' ! -name '*.dat' ! -name '.*') | while read -r f; do
    [ -f "$usr/share/veskar/demo/$f" ] || echo "missing from the installed demo: $f"
done | grep . >&2 && status=1
if find "$usr/share/veskar/demo" -name save -o -name '*.dat' | grep . >&2; then
    fail "saves were installed with the demo"
fi

# The movie module sits in its own folder of the library folder, and only it
# brings FFmpeg: the player is not linked with it.
module="$(find "$usr/lib" -path '*/veskar/libveskar-movie-ffmpeg.so' 2>/dev/null | head -1)"
[ -n "$module" ] || fail "the movie module was not installed under /usr/lib/.../veskar"
if objdump -p "$usr/bin/veskar" | grep -E 'NEEDED +lib(avformat|avcodec|swscale|swresample)' >&2; then
    fail "veskar is linked with FFmpeg; only its movie module may be"
fi

# The installed programs run and know their version.
for program in veskar vsktool; do
    line="$("$usr/bin/$program" --version)" || fail "$program --version failed"
    [[ "$line" == "$program $version"* ]] || fail "$program --version says '$line', not $version"
done
if ! XDG_DATA_HOME="$dest/data" "$usr/bin/veskar" --headless "$usr/share/veskar/demo" --skip --until 3000 \
    --screenshot "2000:$dest/demo.png" 2>"$dest/run.err" || [ ! -s "$dest/demo.png" ]; then
    fail "the installed demo does not run headless: $(head -3 "$dest/run.err")"
fi
# Its movie plays: the installed player finds the installed module.
if ! XDG_DATA_HOME="$dest/data" "$usr/bin/veskar" --headless "$usr/share/veskar/demo" --start-at main:finale \
    --until 2000 2>"$dest/movie.err" || grep -i movie "$dest/movie.err" >&2; then
    fail "the installed demo's movie does not play"
fi

# The manual pages: groff reads them without a warning, and every word of
# each --help text stands in the rendered page, in order and contiguous (the
# page's own section headings, at the left margin, and "Usage:" aside).
words() { tr -s '[:space:]' '\n' | sed -e '/^Usage:$/d' -e '/^$/d' -e 's/:$//' | paste -sd ' '; }
render() { groff -man -Tutf8 -P-cbou -rLL=200n -ww "$1" 2>"$dest/groff.err" | grep -v '^[^ ]'; }
check_page() { # PAGE HELP_COMMAND...
    local page="$1"
    shift
    local rendered help
    rendered=" $(render "$page" | words) "
    [ -s "$dest/groff.err" ] && fail "groff warns about $(basename "$page"): $(head -3 "$dest/groff.err")"
    help=" $("$@" | words) "
    [[ "$rendered" == *"$help"* ]] || fail "$(basename "$page") does not say what '${*##*/}' says"
}
check_page "$usr/share/man/man6/veskar.6" "$usr/bin/veskar" --help
check_page "$usr/share/man/man1/vsktool.1" "$usr/bin/vsktool" --help
commands="$("$usr/bin/vsktool" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')"
[ -n "$commands" ] || fail "vsktool --help lists no commands"
for command in $commands; do
    check_page "$usr/share/man/man1/vsktool.1" "$usr/bin/vsktool" "$command" --help
done

desktop-file-validate "$usr/share/applications/veskar.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/io.github.veskar.veskar.metainfo.xml" >"$dest/as.log" ||
    fail "the AppStream data is not valid: $(cat "$dest/as.log")"

# Completion as bash-completion runs it, against the installed programs.
complete_line() { # the words typed so far, the last being completed
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$0/share/bash-completion/completions/veskar"
        source "$0/share/bash-completion/completions/vsktool"
        PATH="$0/bin:$PATH"
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        "_$1" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        echo "${COMPREPLY[*]}"' "$usr" "$@"
}
while IFS='|' read -r line expected; do
    read -r -a typed <<<"$line"
    [[ "$line" == *" " ]] && typed+=("")
    got="$(complete_line "${typed[@]}")"
    [ "$got" = "$expected" ] || fail "completing '$line' gave '$got', not '$expected'"
done <<'CASES'
veskar --ver|--version
veskar --head|--headless
vsktool bu|build
vsktool pic |encode decode jpeg
vsktool pack --layout |script general
vsktool sound encode --st|--stream
CASES

exit "$status"
