// OpenSSL start-up shared by every user of the library in the program, once
// per process: the default provider and the legacy one, so that PKCS#12
// files protected the old way (RC2-40, 3DES) open as well as the AES ones.
//
//   CertStore::IniciarOpenSSL();
//   QString why = CertStore::TextoErroOpenSSL();   // "error:...", queue emptied
#pragma once

#include <QString>

namespace CertStore {

// Loads the providers; later calls do nothing. Without the legacy provider
// only the old PKCS#12 files fail to open.
void IniciarOpenSSL();
// The oldest error of this thread's OpenSSL queue as text (empty when none);
// the queue is emptied.
QString TextoErroOpenSSL();

} // namespace CertStore
