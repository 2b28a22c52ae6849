#!/bin/sh
# Installs the npm package's tarball into a fresh prefix, as a user installs
# it (npm install --global --prefix), with a cache of its own:
#   install_package.sh NPM TARBALL PREFIX
set -eu
npm=$1
tarball=$2
prefix=$3
rm -rf "$prefix"
mkdir -p "$prefix"
export npm_config_update_notifier=false
"$npm" install --global --prefix "$prefix" --cache "$prefix/.npm-cache" --no-audit --no-fund \
    --loglevel=error "$tarball"
test -x "$prefix/bin/tarih-sorgu"
test -x "$prefix/bin/tarih_sorgu"
echo "installed: $prefix/bin/tarih-sorgu"
