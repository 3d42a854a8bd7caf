/*
 * Makes a throwaway certificate authority and a server certificate in memory, and hands both back
 * as PEM text with the server's private key. MakeTestIdentity picks names, dates and signer for
 * the requested kind, MakeCert assembles and signs, and ToPem serialises. The kinds differ in one
 * respect each, so a client's refusal can be tied to that respect. A failed Check ends the whole
 * run with std::runtime_error. The one state shared between calls is the serial counter in
 * MakeCert.
 */
#include "support/TestCertificates.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tavor::test {
namespace {

// These deleters let unique_ptr own the OpenSSL objects, so they are freed as well when Check
// throws halfway through.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// Each call generates a new P-256 key, owned by the caller.
KeyPtr MakeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// `value` uses OpenSSL's extension text syntax, where a leading "critical," marks the extension
// critical. For a self-signed certificate `issuer` and `cert` are the same object.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy at the end of the list (-1), so the extension made here still has
    // to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Filled by position in MakeTestIdentity, so reordering the fields changes what those initialisers
// mean.
struct CertShape {
    std::string commonName;
    std::string subjectAltNames;  // empty for the CA
    bool isCa = false;
    // Starting an hour back keeps a fresh certificate from counting as not yet valid when clocks
    // differ slightly.
    long notBeforeSeconds = -3600;  // relative to now
    long notAfterSeconds = 24 * 3600;
};

// Signs with `issuerKey` as `issuer`; a null issuer makes it self-signed.
CertPtr MakeCert(const CertShape& shape, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey) {
    // Every authority made here has the same name, so a process-wide counter keeps issuer and
    // serial pairs distinct; it is atomic so that threads can make certificates at the same time.
    static std::atomic<long> serial{1};
    CertPtr cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), shape.notBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), shape.notAfterSeconds);
    // Has to precede the extensions, because the "hash" key identifier is computed from this
    // public key.
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(shape.commonName.c_str()),
                               -1, -1, 0);
    // When self-signed, the certificate is its own signer, so its subject name must be filled in
    // before it is copied as the issuer name.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    AddExtension(cert.get(), signer, NID_basic_constraints, shape.isCa ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage,
                 shape.isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (!shape.isCa) AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    if (!shape.subjectAltNames.empty()) AddExtension(cert.get(), signer, NID_subject_alt_name, shape.subjectAltNames.c_str());
    // Signing comes last because the signature covers every field and extension set above. Without
    // an issuer key the certificate's own key signs; X509_sign returns the signature size, or 0 on
    // failure.
    Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return cert;
}

std::string ToPem(X509* cert) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(bio.get(), cert) == 1, "PEM cert");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data still belongs to the BIO and has no terminating zero, so it is copied by length
    // before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(size));
}

std::string ToPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase are given, so the key is written unencrypted.
    Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM key");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestIdentity MakeTestIdentity(PeerCertificate kind) {
    // Both forms are needed: a client connecting by address compares it with IP entries, not with
    // DNS names.
    constexpr const char* kLocalNames = "DNS:localhost,IP:127.0.0.1";
    const KeyPtr caKey = MakeKey();
    const CertPtr ca = MakeCert(CertShape{"Loopback Test CA", "", true}, caKey.get(), nullptr, nullptr);
    const KeyPtr key = MakeKey();
    CertPtr leaf;
    switch (kind) {
        case PeerCertificate::Valid:
            leaf = MakeCert(CertShape{"localhost", kLocalNames}, key.get(), ca.get(), caKey.get());
            break;
        case PeerCertificate::Expired:
            // Valid from two days ago until one day ago; names and signer are those of the valid
            // case.
            leaf = MakeCert(CertShape{"localhost", kLocalNames, false, -2 * 24 * 3600, -24 * 3600}, key.get(), ca.get(),
                            caKey.get());
            break;
        case PeerCertificate::WrongHost:
            leaf = MakeCert(CertShape{"elsewhere.example", "DNS:elsewhere.example,IP:192.0.2.7"}, key.get(), ca.get(),
                            caKey.get());
            break;
        case PeerCertificate::Untrusted:
            // Signed with its own key, so the names and dates fit but no chain leads to the
            // returned CA.
            leaf = MakeCert(CertShape{"localhost", kLocalNames}, key.get(), nullptr, nullptr);
            break;
        case PeerCertificate::Wildcard:
            leaf = MakeCert(CertShape{"wildcard", "DNS:*.example.test"}, key.get(), ca.get(), caKey.get());
            break;
        case PeerCertificate::PartialWildcardPrefix:
            // Would cover a host such as foo.example.test only for a client that accepts a
            // wildcard next to other characters in a label; the suffix case below puts the letters
            // on the other side.
            leaf = MakeCert(CertShape{"prefix wildcard", "DNS:f*.example.test"}, key.get(), ca.get(), caKey.get());
            break;
        case PeerCertificate::PartialWildcardSuffix:
            leaf = MakeCert(CertShape{"suffix wildcard", "DNS:*oo.example.test"}, key.get(), ca.get(), caKey.get());
            break;
    }
    // The CA's private key is not returned and is freed here, so no further certificate can be
    // issued under this CA.
    return TestIdentity{ToPem(ca.get()), ToPem(leaf.get()), ToPem(key.get())};
}

}  // namespace tavor::test
