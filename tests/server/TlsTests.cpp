// HTTPS with a certificate the client checks, as a phone would against the real backend.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/SqliteStore.h"
#include "tests/server/TestServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Rollshot::Server;

// A self-signed certificate for 127.0.0.1, written as PEM files.
void MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    ASSERT_TRUE(key && cert);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        ASSERT_NE(extension, nullptr);
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
    FILE* out = std::fopen(certFile.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, cert.get());
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
}

TEST(ServerTls, ServesHttpsThatAVerifyingClientAccepts) {
    Testing::TempDir dir;
    MakeCertificate(dir / "cert.pem", dir / "key.pem");
    SqliteStore store(dir / "store.sqlite3");
    Api api(store, ApiSettings{ServerTesting::kClientId, ServerTesting::kClientSecret, "", 1},
            nullptr);
    HttpServerOptions options;
    options.tlsCertificate = dir / "cert.pem";
    options.tlsKey = dir / "key.pem";
    HttpServer server(api, options, nullptr);
    int port = server.Start();

    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path((dir / "cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(10);
    client.set_default_headers({{"X-Client-Id", ServerTesting::kClientId},
                                {"X-Client-Secret", ServerTesting::kClientSecret}});
    auto registered =
        client.Post("/v1/session/register",
                    R"({"device_id":"d","app_version":"1","channel":"Apple"})", "application/json");
    ASSERT_TRUE(registered) << httplib::to_string(registered.error());
    EXPECT_EQ(registered->status, 200);

    // A client that trusts another certificate refuses this server.
    MakeCertificate(dir / "other.pem", dir / "other-key.pem");
    httplib::SSLClient wary("127.0.0.1", port);
    wary.set_ca_cert_path((dir / "other.pem").c_str());
    wary.enable_server_certificate_verification(true);
    EXPECT_FALSE(wary.Get("/healthz"));

    // Plain HTTP gets no answer on that port, and the server goes on serving HTTPS.
    httplib::Client plain("127.0.0.1", port);
    plain.set_read_timeout(5);
    auto refused = plain.Get("/healthz");
    EXPECT_TRUE(!refused || refused->status != 200);
    EXPECT_EQ(client.Get("/healthz")->status, 200);
}

TEST(ServerTls, AMissingCertificateIsAClearError) {
    Testing::TempDir dir;
    SqliteStore store(dir / "store.sqlite3");
    Api api(store, ApiSettings{"id", "secret", "", 1}, nullptr);
    HttpServerOptions options;
    options.tlsCertificate = dir / "missing.pem";
    options.tlsKey = dir / "missing-key.pem";
    HttpServer server(api, options, nullptr);
    try {
        server.Start();
        FAIL() << "started without a certificate";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing.pem"), std::string::npos) << error.what();
    }
}

}  // namespace
