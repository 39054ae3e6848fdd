# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the other scripts; needs root or sudo only when something is missing.
install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    # Packages of another architecture need it known to dpkg first: i386 for
    # 32-bit Wine, arm64 for the 64-bit ARM window's Qt.
    local architecture
    for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
        if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
            echo "Adding the $architecture architecture to dpkg (dpkg --add-architecture $architecture)"
            "${sudo[@]}" dpkg --add-architecture "$architecture"
        fi
    done
    "${sudo[@]}" apt-get update -qq
    # Nothing installed is removed to make room: a conflict stops here, named.
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}" >/dev/null
}

# git dates the packages in a git checkout; a source archive has no history.
SOURCE_PACKAGES=()
[ ! -e "$(dirname "${BASH_SOURCE[0]}")/../.git" ] || SOURCE_PACKAGES=(git)
# Ninja builds on every core; dpkg-dev gives the build Debian's hardening
# flags; ccache lets a second build of the same source, such as the
# packages' comparison, reuse the first;
# ripgrep is, with grep, the benchmark's peer; the window sees the X window
# manager's close requests through libxcb; the movements chart is checked
# with xmllint and drawn with rsvg-convert, as a browser would show it.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config dpkg-dev ccache libgtest-dev libbenchmark-dev libcli11-dev
                qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core ripgrep libxml2-utils librsvg2-bin)
# The 32-bit Linux build of the engine, for files past 4 GiB. A cross
# compiler, as for arm64: Debian's g++-multilib cannot be installed beside
# cross compilers. Where the machine runs no such programs, its tests run
# them under Debian's qemu-user, started explicitly (scripts/emulate).
LINUX32_PACKAGES=(g++-i686-linux-gnu googletest qemu-user)
# The 64-bit ARM Linux build and its Debian package; GoogleTest is built for
# it from its sources, and its window uses Debian's arm64 Qt, installed
# beside the machine's own (multiarch).
ARM64_PACKAGES=(g++-aarch64-linux-gnu googletest libcli11-dev qemu-user qt6-base-dev:arm64 libxcb1-dev:arm64)
# Installing and packing for Debian, and checking what that gives.
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils lintian appstream)
FUZZ_PACKAGES=(clang libclang-rt-dev)
# The window tests that need a real X display and window manager, and a
# session bus with AT-SPI for the one read as a screen reader reads it.
DISPLAY_TEST_PACKAGES=(xvfb xauth openbox x11-utils dbus at-spi2-core python3-pyatspi)
# The Windows builds.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
                  binutils-mingw-w64-i686 googletest libcli11-dev nsis zip)
# wine32 runs the 32-bit build, natively or emulated (scripts/emulate).
WINE_PACKAGES=(wine64 wine32:i386 fonts-wine xvfb xauth)
