// Web servers of the web tests, on 127.0.0.1: an https server with a
// certificate made for the test (and the PEM file a client trusts it by), and
// a plain cpp-httplib server. Both stop when destroyed.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/Ayudas.h"
#include "tests/WebPrueba.h"

namespace pruebas {

// A self-signed certificate for 127.0.0.1, and its PEM file.
class CertificadoPrueba {
public:
  CertificadoPrueba() {
    Clave = EVP_EC_gen("P-256");
    Cert = X509_new();
    X509_set_version(Cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(Cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(Cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(Cert), 86400);
    X509_set_pubkey(Cert, Clave);
    X509_NAME* nombre = X509_get_subject_name(Cert);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(Cert, nombre);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, Cert, Cert, nullptr, nullptr, 0);
    for (auto [nid, valor] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
      X509_add_ext(Cert, e, -1);
      X509_EXTENSION_free(e);
    }
    X509_sign(Cert, Clave, EVP_sha256());
    Fichero = Carpeta / "cert.pem";
    BIO* b = BIO_new_file(Fichero.c_str(), "w");
    PEM_write_bio_X509(b, Cert);
    BIO_free(b);
  }
  ~CertificadoPrueba() {
    X509_free(Cert);
    EVP_PKEY_free(Clave);
  }
  CertificadoPrueba(const CertificadoPrueba&) = delete;
  CertificadoPrueba& operator=(const CertificadoPrueba&) = delete;

  CarpetaTemporal Carpeta;
  X509* Cert = nullptr;
  EVP_PKEY* Clave = nullptr;
  std::string Fichero;
};

// A cpp-httplib server (plain, or https with the test's certificate) serving
// on its own thread from a free port of 127.0.0.1.
class ServidorHttp {
public:
  explicit ServidorHttp(const CertificadoPrueba* certificado = nullptr) {
    if (certificado) {
      FServidor = std::make_unique<httplib::SSLServer>(certificado->Cert, certificado->Clave);
      FEsquema = "https";
    } else {
      FServidor = std::make_unique<httplib::Server>();
      FEsquema = "http";
    }
  }
  ~ServidorHttp() { Parar(); }
  ServidorHttp(const ServidorHttp&) = delete;
  ServidorHttp& operator=(const ServidorHttp&) = delete;

  httplib::Server& S() { return *FServidor; }
  // Starts serving (after the handlers are set); false when it could not.
  bool Arrancar() {
    FPuerto = FServidor->bind_to_any_port("127.0.0.1");
    if (FPuerto <= 0) return false;
    FHilo = std::thread([this] { FServidor->listen_after_bind(); });
    return EsperarHasta([this] { return FServidor->is_running(); });
  }
  void Parar() {
    if (FHilo.joinable()) {
      FServidor->stop();
      FHilo.join();
    }
  }
  std::string Base() const { return FEsquema + "://127.0.0.1:" + std::to_string(FPuerto) + "/"; }

private:
  std::unique_ptr<httplib::Server> FServidor;
  std::string FEsquema;
  int FPuerto = 0;
  std::thread FHilo;
};

}  // namespace pruebas
