// The demo installation's test certificate: a self-signed RSA-2048
// certificate with the company's name and CNPJ in its subject, written as
// PKCS#12 under a password and as PEM (its own CA). Each has a subject of
// its own (a random "OU=INSTALACAO ..."), so that a test authority trusting
// several installations tells them apart. The real authorities refuse it;
// it serves a local test authority and the schema checks.
//
//   CriarCertificadoTeste("/opt/vnf/certificado-teste.pfx", "/opt/vnf/certificado-teste.pem",
//                         "MERCADO DEMONSTRACAO LTDA:11222333000181", senha);
#pragma once

#include <QByteArray>
#include <QString>

// Raises std::runtime_error naming what failed. Both files get mode 0600.
void CriarCertificadoTeste(const QString &pfx, const QString &pem, const QString &cn, const QByteArray &senha);
