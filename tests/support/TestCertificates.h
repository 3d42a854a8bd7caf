#pragma once
// Throwaway certificates for loopback servers in tests, made with OpenSSL at
// run time: a test CA and a server certificate for "localhost" and
// 127.0.0.1, or one of the variants a client must refuse. Clients trust
// `caPem` as their test CA.
//
// Threading: any thread. Throws std::runtime_error when OpenSSL fails (an
// environment fault, not test data).
#include <string>

namespace tavor::test {

enum class PeerCertificate {
    Valid,      // issued by the test CA for localhost / 127.0.0.1
    Expired,    // issued by the test CA, validity ended yesterday
    WrongHost,  // issued by the test CA for another name and address
    Untrusted,  // self-signed for localhost / 127.0.0.1, no CA vouches for it
    // Issued by the test CA for one wildcard DNS name and no address: a whole
    // leftmost label "*.example.test", or the partial labels "f*.example.test"
    // and "*oo.example.test" that a client must refuse. A client reaches them
    // as "foo.example.test" through the socket's connect-address seam.
    Wildcard,
    PartialWildcardPrefix,
    PartialWildcardSuffix,
};

struct TestIdentity {
    std::string caPem;    // the test CA; for Untrusted it did not issue the certificate
    std::string certPem;  // the server certificate
    std::string keyPem;   // its private key
};

TestIdentity MakeTestIdentity(PeerCertificate kind);

}  // namespace tavor::test
