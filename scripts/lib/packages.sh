# Debian packages, and a check that installs them when running as root (otherwise it
# names what is missing and stops). Building and playing the game need DUDI_PACKAGES;
# the tests add DUDI_TEST_PACKAGES.

DUDI_PACKAGES=(
    g++ cmake ninja-build pkg-config
    zlib1g-dev libpng-dev libjpeg62-turbo-dev libtinyxml-dev libvorbisidec-dev libogg-dev
    libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
    libmpg123-0 libopenjp2-7
    libx11-dev libxcb1-dev libxss-dev
    libcairo2-dev libvorbis-dev
    libgnutls28-dev
)

# GoogleTest and GoogleMock, an X server of the tests' own with a window manager and the
# tool that clicks and types into it, and nss_wrapper for a user account of a test's own.
DUDI_TEST_PACKAGES=(
    libgtest-dev libgmock-dev
    xvfb xauth xdotool openbox
    libnss-wrapper
)

ensure_packages() {
    local missing=() package
    local -A installed=()
    # One query for all of them and no process per package: a start of the game pays for
    # the check every time.
    while read -r package; do
        installed[$package]=1
    done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
        awk '/ install ok installed$/ { print $1 }' || true)
    for package in "$@"; do
        [ -n "${installed[$package]:-}" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
}
