// The failure of the certificate layer: a message and a code in the style of
// the key-provider errors the back-ends report (8 hexadecimal digits). The
// code of the last failure is also kept per thread, as the platform's "last
// error" that the back-ends put into their messages.
//
//   try { ctx->AdquirirChave(senha); }
//   catch (const CertStore::ECertStore &e) { e.Codigo(); }   // kErroChaveNaoAbre
//   CertStore::UltimoErro();                                 // the same code
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace CertStore {

enum : uint32_t {
    kSemErro = 0,
    kErroArquivo = 0x80070002,           // the store folder or a file cannot be read or written
    kErroSenha = 0x80070056,             // the password does not open the PKCS#12 data
    kErroNomeStore = 0x8007007B,         // the store name is no plain folder name
    kErroAlgoritmo = 0x80090008,         // digest unknown to the library
    kErroChaveAusente = 0x80090016,      // the certificate has no private key here
    kErroChaveCorrompida = 0x8009001A,   // the key read does not belong to the certificate
    kErroOpenSSL = 0x80090020,           // the library failed (its message follows)
    kErroPFXInvalido = 0x80092002,       // the bytes are no PKCS#12 data
    kErroNaoEncontrado = 0x80092004,     // nothing of that kind in the certificate
    kErroDecodificacao = 0x8009310B,     // an extension that does not decode
};

class ECertStore : public std::runtime_error {
public:
    // Also becomes the thread's last error.
    ECertStore(uint32_t codigo, const QString &mensagem);
    uint32_t Codigo() const { return FCodigo; }
    QString Mensagem() const { return QString::fromUtf8(what()); }

private:
    uint32_t FCodigo;
};

// The code of this thread's last failure of the layer (0 when none yet).
uint32_t UltimoErro();
void DefinirUltimoErro(uint32_t codigo);

} // namespace CertStore
