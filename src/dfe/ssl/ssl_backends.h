// RegistrarBackendsNativos makes every back-end built into the program known
// to the facade's class registry; the layers above the framework run it (the
// NF-e component when it is made, test programs at start); running it again
// changes nothing. RegistrarBackendsOpenSSL registers the Linux back-ends: the
// OpenSSL certificate back-end (cryOpenSSL), the HTTPS transport over
// libcurl (httpOpenSSL) and the libxml2 signer (xsLibXml2).
// RegistrarBackendsWindows does the same for the Windows-family back-ends
// on the Linux layers: TDFeWinCrypt, TDFeCapicom, TDFeHttpWinHttp (WinHTTP
// and WinINet), TDFeHttpIndy, TDFeSSLXmlSignMsXml and
// TDFeSSLXmlSignMsXmlCapicom.
//
//   DFeSSLClasses::RegistrarBackendsNativos();
//   ssl.SetSSLCryptLib(cryOpenSSL);
#pragma once

namespace DFeSSLClasses {

void RegistrarBackendsNativos();
void RegistrarBackendsOpenSSL();
void RegistrarBackendsWindows();

} // namespace DFeSSLClasses
