// TdmConexao: the data module, the first object of the program and alive for
// the whole run. It holds the program's Firebird connection, its NF-e
// component and the receipt component linked to it, with their design
// values; windows reach them through the global dmConexao.
//
//   TdmConexao dm;                        // dmConexao == &dm
//   dm.pCarregaCredenciaisFDB(ini);       // user and (protected) password
//   dm.pCarregaCreditosDANFE(ini);        // fisDanfe.Sistema and Site
//   dm.conexFDB.HostName = host;  dm.conexFDB.Database = path;
//   dm.conexFDB.Connect();
#pragma once

#include "nfe/engine/fis_nfe.h"
#include "platform/db/z_connection.h"
#include "platform/dbf/dbf_connection.h"
#include "receipt/fis_nfe_danfe_fr.h"

class TMemIniFile;

class TdmConexao {
public:
    TdmConexao();
    ~TdmConexao();
    TdmConexao(const TdmConexao &) = delete;
    TdmConexao &operator=(const TdmConexao &) = delete;

    // Issuing of NFC-e and NF-e; configured by the issuing service.
    TFisNFe FisNFCE;
    // The program's database; starts closed.
    TZConnection conexFDB;
    // The DBF folder of the legacy store program; start-up sets
    // its folder, the legacy operations open and close it.
    dbf::DbfConnection adConexao;
    // Printing of receipts and DANFE; FisNFCE's DANFE.
    TFisNFeDANFEFR fisDanfe;

    // The credit line and web address printed on receipts.
    static const QString kSistemaPadrao;
    static const QString kSitePadrao;

    // Reads the database user (key UsuarioFDB, default "SYSDBA") and password
    // (key SenhaFDB, stored protected; a plain older value is still read) of
    // section PARAM_CONEXBD into conexFDB. Raises Protect::EProtectError
    // naming the key when the stored password does not decrypt.
    void pCarregaCredenciaisFDB(const TMemIniFile &ini);
    // Writes them back, the password protected.
    void pGravaCredenciaisFDB(TMemIniFile &ini) const;
    // Reads fisDanfe's Sistema and Site (keys Sistema and Site of section
    // DANFE; kSistemaPadrao and kSitePadrao when absent).
    void pCarregaCreditosDANFE(const TMemIniFile &ini);
};

// Gives an NF-e component the design values of FisNFCE (the main window's
// reader of imported files starts from them too).
void pAplicaValoresProjeto(TFisNFe &fis);

// The one data module (null before it is created and after it ends).
extern TdmConexao *dmConexao;
