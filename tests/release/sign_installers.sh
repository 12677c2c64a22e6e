#!/usr/bin/env bash
# Signs every installer the build made with the tests' throwaway
# certificate, as an author signs with theirs (tools/sign.sh), and checks
# each: osslsigncode verifies it against the throwaway root; with the
# signature removed it is the unsigned installer byte for byte (signing
# changed nothing else, least of all what the game reads); packcheck passes
# it and says it is signed; tools/sign.sh refuses to sign it again, and a
# wrong password, leaving nothing behind. Prints the unsigned and the
# signed size.
#   sign_installers.sh SOURCE_DIR CERT_DIR PACKCHECK OUT_DIR INSTALLER...
# Each build/packs/<name>/installer.exe is signed into OUT_DIR/<name>/.
set -euo pipefail
src=$1 certs=$2 packcheck=$3 out=$4
shift 4
failed=0
bad() {
  echo "  FAILED: $*"
  failed=1
}
rm -rf "$out"
for unsigned in "$@"; do
  name=$(basename "$(dirname "$unsigned")")
  signed=$out/$name/installer.exe
  mkdir -p "$out/$name"
  echo "$name:"
  "$src/tools/sign.sh" --cert "$certs/sign.pfx" --password-file "$certs/password.txt" \
    --description "$name card pack" "$unsigned" "$signed" >/dev/null || { bad "tools/sign.sh"; continue; }

  if verify=$(osslsigncode verify -in "$signed" -CAfile "$certs/ca.pem" 2>&1); then
    grep -q "Message digest algorithm *: SHA256" <<<"$verify" || bad "the digest is not SHA-256: $verify"
  else
    bad "osslsigncode verify: $verify"
  fi
  if osslsigncode remove-signature -in "$signed" -out "$out/$name/unsigned-again.exe" >/dev/null 2>&1; then
    cmp -s "$unsigned" "$out/$name/unsigned-again.exe" ||
      bad "without its signature it is not the unsigned installer: $(cmp "$unsigned" "$out/$name/unsigned-again.exe" 2>&1)"
    rm -f "$out/$name/unsigned-again.exe"
  else
    bad "osslsigncode remove-signature"
  fi
  check=$("$packcheck" "$signed" 2>&1) || bad "packcheck: $check"
  [ "$check" = "$signed: ok, signed; osslsigncode verify checks the signature" ] || bad "packcheck said: $check"
  # Refused, the file as it was: a signed file, a wrong password.
  before=$(sha256sum <"$signed")
  if "$src/tools/sign.sh" --cert "$certs/sign.pfx" --password-file "$certs/password.txt" "$signed" >/dev/null 2>&1; then
    bad "tools/sign.sh signed a signed file again"
  fi
  [ "$(sha256sum <"$signed")" = "$before" ] || bad "refusing to sign it again changed the file"
  echo wrong >"$out/wrong-password"
  if "$src/tools/sign.sh" --cert "$certs/sign.pfx" --password-file "$out/wrong-password" "$unsigned" \
    "$out/$name/wrong.exe" >/dev/null 2>&1; then
    bad "tools/sign.sh signed with a wrong password"
  fi
  if [ -e "$out/$name/wrong.exe" ] || [ -e "$out/$name/wrong.exe.signing" ]; then
    bad "a refused signing left a file behind"
  fi
  rm -f "$out/wrong-password"
  echo "  unsigned $(stat -c %s "$unsigned") bytes, signed $(stat -c %s "$signed") bytes"
done
exit "$failed"
