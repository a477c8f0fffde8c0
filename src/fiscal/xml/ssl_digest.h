// The digest kinds of the electronic-document framework's security facade.
// The signature template picks its algorithm identifiers from one of them:
// dgstSHA256 and dgstSHA512 select SHA-256 and SHA-512, every other kind SHA-1.
#pragma once

enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
