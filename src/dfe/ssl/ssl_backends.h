// Makes the Linux back-ends known to the facade's class registry: the
// OpenSSL certificate back-end (cryOpenSSL), the HTTPS transport over
// libcurl (httpOpenSSL) and the libxml2 signer (xsLibXml2). Run from
// RegistrarBackendsNativos; running it again changes nothing.
// RegistrarBackendsWindows does the same for the Windows-family back-ends
// on the Linux layers: TDFeWinCrypt, TDFeCapicom, TDFeHttpWinHttp (WinHTTP
// and WinINet), TDFeHttpIndy, TDFeSSLXmlSignMsXml and
// TDFeSSLXmlSignMsXmlCapicom.
//
//   DFeSSLClasses::RegistrarBackendsOpenSSL();
//   ssl.SetSSLCryptLib(cryOpenSSL);
#pragma once

namespace DFeSSLClasses {

void RegistrarBackendsOpenSSL();
void RegistrarBackendsWindows();

} // namespace DFeSSLClasses
