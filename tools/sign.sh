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
# file is written beside its place and moved there, with the installer's
# mode. A signed file is refused: sign the installer packmaker wrote. So is
# a certificate Windows would reject: expired, not yet valid, or not for
# code signing; the installer then stays as it was.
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

# osslsigncode signs with any certificate; Windows then rejects the
# signature. Refuse, before the file is touched, a signing certificate that
# is expired, not yet valid or meant for something else than code signing.
# The signer is the certificate that holds the private key's public half,
# as osslsigncode picks it.
pkcs12() {
  local pass=pass:
  [ -z "$password_file" ] || pass=file:$password_file
  openssl pkcs12 -in "$cert" -passin "$pass" "$@" 2>/dev/null ||
    openssl pkcs12 -legacy -in "$cert" -passin "$pass" "$@" 2>/dev/null
}
check_certificate() {
  command -v openssl >/dev/null || fail "openssl is missing (tools/setup.sh installs it)"
  local public certificate found='' start usage
  public=$(pkcs12 -nocerts -nodes | openssl pkey -pubout 2>/dev/null) || public=''
  [ -n "$public" ] ||
    fail "$cert: cannot read its private key (a wrong password, or not a PKCS #12 file)"
  pkcs12 -nokeys | awk -v dir="$work" '
    /-----BEGIN CERTIFICATE-----/ { file = dir "/certificate" ++n ".pem" }
    file { print > file }
    /-----END CERTIFICATE-----/ { close(file); file = "" }' || fail "$cert: cannot read its certificates"
  for certificate in "$work"/certificate*.pem; do
    [ -e "$certificate" ] || break
    if [ "$(openssl x509 -in "$certificate" -noout -pubkey)" = "$public" ]; then found=$certificate; break; fi
  done
  [ -n "$found" ] || fail "$cert: holds no certificate for its private key"
  openssl x509 -in "$found" -noout -checkend 0 >/dev/null ||
    fail "$cert: the certificate expired on $(openssl x509 -in "$found" -noout -enddate -dateopt iso_8601 | cut -d= -f2); Windows rejects what it signs"
  start=$(openssl x509 -in "$found" -noout -startdate -dateopt iso_8601 | cut -d= -f2)
  [ "$(date -u -d "$start" +%s)" -le "$(date -u +%s)" ] ||
    fail "$cert: the certificate is not valid before $start; Windows rejects what it signs"
  # Without the extension a certificate serves every purpose.
  usage=$(openssl x509 -in "$found" -noout -ext extendedKeyUsage 2>/dev/null | sed -n '2,$p' | sed 's/^ *//' | paste -sd' ')
  if [ -n "$usage" ] && ! grep -Eq '(^|, )Code Signing(,|$)' <<<"$usage"; then
    fail "$cert: the certificate is not for code signing (extended key usage: $usage); Windows rejects what it signs"
  fi
}
check_certificate

options=(sign -pkcs12 "$cert" -h sha256)
[ -z "$password_file" ] || options+=(-readpass "$password_file")
[ -z "$description" ] || options+=(-n "$description")
[ -z "$url" ] || options+=(-i "$url")
[ -z "$timestamp" ] || options+=(-ts "$timestamp")

rm -f "$partial"
log=$(osslsigncode "${options[@]}" -in "$in" -out "$partial" 2>&1) || fail "osslsigncode could not sign $in: $log"
# osslsigncode writes a new file with the default mode: keep the
# installer's own (executable, for one).
chmod --reference="$in" "$partial"
mv -f "$partial" "$out"
echo "$out"
