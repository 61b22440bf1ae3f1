#!/usr/bin/env bash
# Builds the Debian package vandrel_<version>_<arch>.deb into build-deb/
# (BUILD_DIR to change) and prints its path: a Release build with Debian's
# hardening flags, installed in the system layout (packaging/CMakeLists.txt)
# into a staging root, its Depends computed from the two binaries by
# dpkg-shlibdeps. The version is the project's (CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test >&2
umask 022 # the staged files and folders keep these modes in the package
build=${BUILD_DIR:-build-deb}
root=$build/debian/vandrel # where dpkg-shlibdeps expects a package's files

# Dates in the package (changelog, manual page, metainfo) are
# those of the last commit: one commit gives one package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# No debugging information: it would be stripped anyway. Release sets -O3.
export DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVANDREL_SYSTEM_LAYOUT=ON -DVANDREL_TESTS=OFF -DVANDREL_BENCH=OFF -DVANDREL_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" -j2 >&2
rm -rf "$root"
DESTDIR=$PWD/$root cmake --install "$build" --strip >/dev/null
# The compiler's notes in .comment are of no use to a user.
strip --remove-section=.comment "$root"/usr/lib/vandrel/* "$root"/usr/bin/vandrel-profile

# dpkg-shlibdeps wants a debian/control beside it, though it needs nothing
# from it but the package's name, and finds the package's root by its DEBIAN.
mkdir -p "$root/DEBIAN"
printf 'Source: vandrel\n\nPackage: vandrel\nArchitecture: any\n' >"$build/debian/control"
depends=$(cd "$build" && dpkg-shlibdeps -O debian/vandrel/usr/lib/vandrel/* \
    debian/vandrel/usr/bin/vandrel-profile)
depends=${depends#shlibs:Depends=}

size=$(du -sk "$root/usr" | cut -f1)
sed -e "s/\${shlibs:Depends}/$depends/" -e "s/\${Installed-Size}/$size/" \
    "$build/packaging/control" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$root" "$build" >&2
version=$(sed -n 's/^Version: //p' "$root/DEBIAN/control")
arch=$(sed -n 's/^Architecture: //p' "$root/DEBIAN/control")
echo "$PWD/$build/vandrel_${version}_${arch}.deb"
