#!/usr/bin/env bash
# Builds the Debian package from a Release build and checks it without installing it: the
# package's name and control fields, its file list, the unpacked programs (brindel-convert
# --version and one offscreen three-argument conversion by brindel), the validators of the
# desktop entry and the metainfo, and an install into a prefix whose name holds a space.
# Usage: check-package.sh [BUILD_DIR]   (default build/package; configured here as a Release
# build for the prefix /usr, which is where the package installs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}

echo "== package check in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" --target brindel brindel-convert

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/deb/brindel_${version}_${arch}.deb
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB -B "$build/deb" >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ -f $deb ]] || { echo "FAIL: cpack made no $deb"; ls -l "$build/deb"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Control fields: the dependencies come from the binaries, the description has a body.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == brindel ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version), not $version"
[[ $(field Section) == utils ]] || fail "Section is $(field Section)"
[[ $(field Maintainer) == "The Brindel developers" ]] || fail "Maintainer is $(field Maintainer)"
depends=$(field Depends | tr ',' '\n' | sed -E 's/^ +//; s/ .*//')
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6; do
    grep -qxF "$library" <<<"$depends" || fail "Depends lacks $library: $(field Depends)"
done
[[ $(field Description | wc -l) -ge 3 ]] || fail "the description has no body"
if dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -v '^root/root$'; then
    fail "files in the package not owned by root"
fi

# The file list.
unpacked=$work/root
dpkg-deb -x "$deb" "$unpacked"
expected=(
    usr/bin/brindel
    usr/bin/brindel-convert
    usr/share/man/man1/brindel.1
    usr/share/man/man1/brindel-convert.1
    usr/share/applications/brindel.desktop
    usr/share/metainfo/cz.brindel.Brindel.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/brindel.svg
    usr/share/bash-completion/completions/brindel-convert
    usr/share/doc/brindel/napoveda.html
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/brindel.png")
done
for file in "${expected[@]}"; do
    [[ -f $unpacked/$file ]] || fail "the package lacks $file"
done
extra=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[[ -z $extra ]] || fail "the package holds unexpected files: $extra"
for program in brindel brindel-convert; do
    [[ -x $unpacked/usr/bin/$program ]] || fail "usr/bin/$program is not executable"
done

# The version, filled in everywhere from the project's version.
reported=$("$unpacked/usr/bin/brindel-convert" --version) || fail "brindel-convert --version failed"
[[ $reported == "brindel-convert $version" ]] || fail "brindel-convert --version says '$reported'"
for page in brindel brindel-convert; do
    grep -q "^\.TH .* \"Brindel $version\"" "$unpacked/usr/share/man/man1/$page.1" ||
        fail "the man page $page.1 does not carry version $version"
done
grep -q "<release version=\"$version\"" "$unpacked/usr/share/metainfo/cz.brindel.Brindel.metainfo.xml" ||
    fail "the metainfo has no release $version"

# One three-argument conversion by the unpacked window program, without a display.
printf 'Příliš žluťoučký kůň úpěl ďábelské ódy. ŽLUŤOUČKÝ KŮŇ\n' >"$work/text.utf8"
iconv -f UTF-8 -t CP852 "$work/text.utf8" >"$work/dopis-852.txt"
iconv -f UTF-8 -t CP1250 "$work/text.utf8" >"$work/expected.txt"
(cd "$work" && QT_QPA_PLATFORM=offscreen timeout 120 "$unpacked/usr/bin/brindel" dopis-852.txt dopis.txt LW) ||
    fail "brindel dopis-852.txt dopis.txt LW did not end by itself with status 0"
cmp -s "$work/dopis.txt" "$work/expected.txt" || fail "brindel LW did not convert 852 to Windows-1250"

# The validators.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$unpacked/usr/share/applications/brindel.desktop" || fail "desktop-file-validate"
else
    echo "SKIP: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$unpacked/usr/share/metainfo/cz.brindel.Brindel.metainfo.xml" ||
        fail "appstreamcli validate"
    # The tree as installed: the metainfo's launchable desktop entry is there too.
    appstreamcli validate-tree --no-net "$unpacked" || fail "appstreamcli validate-tree"
else
    echo "SKIP: appstreamcli is not installed"
fi

# An install into a prefix with a space in its name.
prefix="$work/x y"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install --prefix '$prefix'"
for file in "${expected[@]}"; do
    [[ -f $prefix/${file#usr/} ]] || fail "the install into '$prefix' lacks ${file#usr/}"
done
[[ $("$prefix/bin/brindel-convert" --version) == "brindel-convert $version" ]] ||
    fail "brindel-convert installed into '$prefix' does not run"

if ((failures > 0)); then
    echo "package check: $failures failure(s)"
    exit 1
fi
echo "package check: $(basename "$deb") passed"
