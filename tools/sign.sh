#!/usr/bin/env bash
# Signs installers with Authenticode (SHA-256) through osslsigncode, after
# packmaker made them. The signature goes into a certificate table appended
# to the file; nothing the loader maps changes, the card sheet and every
# other resource the game reads included.
#
#   tools/sign.sh --cert CERT.pfx [--password-file FILE] [--timestamp URL]
#                 [--description TEXT] [--url URL] IN.exe [OUT.exe]
#
# --cert           the code-signing certificate and its private key (PKCS #12)
# --password-file  the file holding the certificate's password (never given on
#                  the command line, where every user of the machine sees it)
# --timestamp      an RFC 3161 time-stamping service: the signature then stays
#                  valid after the certificate expires. Needs the network.
# --description    the program's name as Windows shows it when asking to run it
# --url            a web page for the program
# Without OUT.exe the installer is signed in place; either way the signed
# file is written beside its place and moved there. A signed file is
# refused: sign the installer packmaker wrote.
set -euo pipefail

usage() {
  sed -n '/^#   tools/,/^# --url/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
fail() {
  echo "sign: $*" >&2
  exit 1
}

cert='' password_file='' timestamp='' description='' url=''
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --cert) [ $# -ge 2 ] || usage; cert=$2; shift 2 ;;
    --password-file) [ $# -ge 2 ] || usage; password_file=$2; shift 2 ;;
    --timestamp) [ $# -ge 2 ] || usage; timestamp=$2; shift 2 ;;
    --description) [ $# -ge 2 ] || usage; description=$2; shift 2 ;;
    --url) [ $# -ge 2 ] || usage; url=$2; shift 2 ;;
    --) shift; args+=("$@"); break ;;
    -*) usage ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ -z "$cert" ] || [ "${#args[@]}" -lt 1 ] || [ "${#args[@]}" -gt 2 ]; then usage; fi
in=${args[0]}
out=${args[1]:-$in}
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (tools/setup.sh installs it)"
[ -f "$cert" ] || fail "$cert: no such certificate file"
[ -f "$in" ] || fail "$in: no such file"
[ -z "$password_file" ] || [ -f "$password_file" ] || fail "$password_file: no such password file"

work=$(mktemp -d)
partial=$out.signing
trap 'rm -rf "$work" "$partial"' EXIT
# A second signature would be nested in the first, or replace it: sign
# once, the file packmaker wrote.
if osslsigncode extract-signature -in "$in" -out "$work/signature" >/dev/null 2>&1; then
  fail "$in is signed already; sign the installer packmaker wrote"
fi

options=(sign -pkcs12 "$cert" -h sha256)
[ -z "$password_file" ] || options+=(-readpass "$password_file")
[ -z "$description" ] || options+=(-n "$description")
[ -z "$url" ] || options+=(-i "$url")
[ -z "$timestamp" ] || options+=(-ts "$timestamp")

rm -f "$partial"
log=$(osslsigncode "${options[@]}" -in "$in" -out "$partial" 2>&1) || fail "osslsigncode could not sign $in: $log"
mv -f "$partial" "$out"
echo "$out"
