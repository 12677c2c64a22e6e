#!/usr/bin/env bash
# The pack file the install of a signed installer left (installed_pack_e2e_test)
# is that installer byte for byte, and its signature still verifies.
#   installed_pack_verifies.sh SIGNED_INSTALLER INSTALL_FOLDER CA_PEM
set -euo pipefail
signed=$1 folder=$2 ca=$3
shopt -s nullglob
files=("$folder"/*.zpk)
[ "${#files[@]}" -eq 1 ] || { echo "expected one pack file in $folder, found ${#files[@]}"; exit 1; }
pack=${files[0]}
cmp "$signed" "$pack"
osslsigncode verify -in "$pack" -CAfile "$ca" | grep -E "Signature verification|Message digest algorithm|Succeeded"
