#!/usr/bin/env bash
# A throwaway code-signing certificate for the tests, made afresh in DIR:
# a certificate authority of its own (ca.pem, the only root the checks
# trust), a code-signing certificate it issued, and both with the private
# key as sign.pfx, under a random password in password.txt. Nothing of it
# is kept beyond the build folder; nothing real is ever signed with it.
#   make_certificate.sh DIR
set -euo pipefail
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
umask 077
cd "$dir"
quiet() { "$@" >>openssl.log 2>&1 || { cat openssl.log >&2; exit 1; }; }

quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Zorvanel pack tests throwaway CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
quiet openssl req -newkey rsa:2048 -nodes -keyout sign.key -out sign.csr -subj "/CN=Zorvanel pack tests throwaway signer"
cat >sign.ext <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
EXT
quiet openssl x509 -req -in sign.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out sign.pem -days 2 -extfile sign.ext
openssl rand -hex 24 >password.txt
quiet openssl pkcs12 -export -in sign.pem -inkey sign.key -certfile ca.pem -out sign.pfx -passout file:password.txt
rm -f ca.key sign.key sign.csr
echo "$dir/sign.pfx"
