#!/usr/bin/env bash
# Checks the Debian package that `make package` built: lintian finds no error in it (its
# warnings are printed), it holds the copyright file, the program, its desktop entry and icons,
# and its description and maintainer say what is true. Usage:
#   scripts/check-package.sh build/package/simplex_<version>_amd64.deb
set -euo pipefail
deb="$1"
failed=0
fail() { echo "check-package: $*" >&2; failed=1; }

# --fail-on error: a warning is reported, an error fails. Root runs it in CI.
lintian --fail-on error --allow-root "$deb" || fail "lintian reports an error"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/simplex ./usr/share/doc/simplex/copyright ./usr/share/doc/simplex/changelog.gz \
    ./usr/share/applications/simplex.desktop ./usr/share/icons/hicolor/scalable/apps/simplex.svg \
    ./usr/share/icons/hicolor/128x128/apps/simplex.png ./usr/share/man/man1/simplex.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "$file is missing"
done

description=$(dpkg-deb -f "$deb" Description | tr -s "\n " "  ")
grep -q "together at most 97" <<<"$description" || fail "the description does not give the limit"
grep -q "one after another" <<<"$description" || fail "the description does not say what-if rows accumulate"
if grep -q -E "up to 100|one more constraint" <<<"$description"; then
  fail "the description promises what the program does not do"
fi
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "Simplex developers" ] || fail "maintainer '$maintainer' is not the project's name"

[ "$failed" -eq 0 ] && echo "check-package: $deb is in order"
exit "$failed"
