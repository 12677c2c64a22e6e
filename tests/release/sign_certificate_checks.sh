#!/usr/bin/env bash
# tools/sign.sh against the certificates Windows rejects a signature of:
# each refused with one line that names the certificate and the fault, the
# installer left as it was (bytes, mode, modification time), nothing left
# beside it. A code-signing certificate signs, and the signed installer
# keeps the installer's mode. The certificates are made here, each with the
# dates and the extended key usage of its case, by a throwaway authority.
#   sign_certificate_checks.sh SOURCE_DIR WORK_DIR INSTALLER
set -euo pipefail
src=$1 dir=$2 installer=$3
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
quiet() { "$@" >>openssl.log 2>&1 || { cat openssl.log >&2; exit 1; }; }

# openssl ca sets any validity period, one in the past or the future too.
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Zorvanel pack tests throwaway CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
quiet openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Zorvanel pack tests signer"
touch index.txt
cat >ca.cnf <<'CNF'
[ca]
default_ca = throwaway
[throwaway]
database = index.txt
new_certs_dir = .
certificate = ca.pem
private_key = ca.key
default_md = sha256
policy = any_name
unique_subject = no
rand_serial = yes
[any_name]
commonName = supplied
CNF
openssl rand -hex 24 >password.txt
day() { date -u -d "$1 days" +%Y%m%d%H%M%SZ; }
# NAME.pfx: the signer's key and a certificate valid from START to END
# (days from now), for the extended key usage given.
issue() {
  local name=$1 start=$2 end=$3 usage=$4
  printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' \
    "$usage" >"$name.ext"
  quiet openssl ca -batch -config ca.cnf -in signer.csr -out "$name.pem" -notext \
    -startdate "$(day "$start")" -enddate "$(day "$end")" -extfile "$name.ext"
  quiet openssl pkcs12 -export -in "$name.pem" -inkey signer.key -certfile ca.pem -out "$name.pfx" \
    -passout file:password.txt
}
issue expired -30 -1 codeSigning
issue not-yet-valid 1 30 codeSigning
issue server -1 30 serverAuth,clientAuth
issue code-signing -1 30 codeSigning

failed=0
bad() {
  echo "  FAILED: $*"
  failed=1
}
file_state() { stat -c '%a %y' "$1"; }

# case | certificate | installer's mode | signed into (in place, or another file) | refusal ("" when it signs)
cases=(
  "expired|expired|755|in place|the certificate expired on"
  "not yet valid|not-yet-valid|755|in place|the certificate is not valid before"
  "for servers only|server|755|in place|the certificate is not for code signing (extended key usage: TLS Web Server Authentication, TLS Web Client Authentication)"
  "code signing|code-signing|755|in place|"
  "code signing, a private installer|code-signing|700|in place|"
  "code signing, into another file|code-signing|755|another file|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what cert mode target refusal <<<"$row"
  echo "$what:"
  rm -rf case
  mkdir case
  cp "$installer" case/installer.exe
  chmod "$mode" case/installer.exe
  touch -d '2024-03-01 12:00:00.5' case/installer.exe
  before=$(file_state case/installer.exe)
  out=case/installer.exe args=(case/installer.exe)
  [ "$target" = "in place" ] || { out=case/signed.exe args+=("$out"); }
  status=0
  "$src/tools/sign.sh" --cert "$dir/$cert.pfx" --password-file password.txt "${args[@]}" >/dev/null 2>said ||
    status=$?

  if [ -n "$refusal" ]; then
    [ "$status" -eq 1 ] || bad "tools/sign.sh ended with $status, not 1"
    said=$(cat said)
    [ "$(wc -l <said)" -eq 1 ] || bad "not one line: $said"
    case $said in
      "sign: $dir/$cert.pfx: $refusal"*) ;;
      *) bad "said: $said" ;;
    esac
    cmp -s "$installer" case/installer.exe || bad "the installer changed"
    [ "$(file_state case/installer.exe)" = "$before" ] || bad "mode and time now $(file_state case/installer.exe), were $before"
    left=(case/*)
    [ "${left[*]}" = case/installer.exe ] || bad "left behind: ${left[*]}"
  else
    [ "$status" -eq 0 ] || bad "tools/sign.sh ended with $status: $(cat said)"
    verify=$(osslsigncode verify -in "$out" -CAfile ca.pem 2>&1) || bad "osslsigncode verify: $verify"
    [ "$(stat -c %a "$out")" = "$mode" ] || bad "the signed installer's mode is $(stat -c %a "$out"), not $mode"
  fi
done
exit "$failed"
