// The server's certificate, made fresh at every start: nothing secret is ever committed, and the
// game trusts exactly this one through SAFFRON_CA_FILE.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include "Service.h"

namespace services {

namespace {
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
}  // namespace

// The key and certificate are built and signed in memory first, so a failure there leaves both
// files untouched. On false, `error` holds text for the user.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath, std::string& error) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  if (!key || !cert) {
    error = "could not make a key";
    return false;
  }
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the
  // extensions added below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::time(nullptr)));
  // Starting an hour in the past lets a client whose clock runs a little behind accept the
  // certificate. It ends seven days from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("saffron-services"), -1,
                             -1, 0);
  // Issuer equals subject because the certificate signs itself; the extension context below names
  // it in both roles too.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  const char* exts[][2] = {{"subjectAltName", "IP:127.0.0.1,DNS:localhost"},
                           {"basicConstraints", "critical,CA:TRUE"},
                           {"keyUsage", "critical,digitalSignature,keyCertSign"}};
  for (auto& e : exts) {
    X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &ctx, e[0], e[1]);
    if (!ext) {
      error = std::string("could not add ") + e[0];
      return false;
    }
    X509_add_ext(cert.get(), ext, -1);
    // X509_add_ext stored its own copy, so this one must be freed here.
    X509_EXTENSION_free(ext);
  }
  // The signature covers every field and extension, so anything added must be set before this
  // call.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256())) {
    error = "could not sign the certificate";
    return false;
  }
  std::unique_ptr<FILE, FileCloser> c(std::fopen(certPath.c_str(), "w"));
  std::unique_ptr<FILE, FileCloser> k(std::fopen(keyPath.c_str(), "w"));
  if (!c || !k) {
    // When neither file opens, the message names certPath.
    error = "could not write " + (c ? keyPath : certPath);
    return false;
  }
  if (!PEM_write_X509(c.get(), cert.get()) ||
      !PEM_write_PrivateKey(k.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
    error = "could not write the certificate";
    return false;
  }
  return true;
}

}  // namespace services
