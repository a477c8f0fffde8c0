// fEnviaEmail: the XML and the receipt PDF of an issued NFC-e e-mailed to its
// customer through the service's mail component, configured from the
// settings window's e-mail controls by pConfigurarEmail (the sender: the
// SMTP user when it is an address, else the company's e-mail); the send
// itself, shared with the NF-e's (nfe_email.cpp), is pEnviaEmailDocumento.
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "dfe/fis_mail_smtp.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/db/z_query.h"
#include "platform/mail/smtp_mail.h"
#include "platform/ui/message_boxes.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <stdexcept>

void TfrmConfFIS::pConfigurarEmail()
{
    // The sender: the SMTP user when it is an address (most servers send
    // only as their user), else the company's e-mail.
    QString remetente = edtSmtpUser.Text.trimmed();
    if (!EnderecoValido(remetente))
        remetente = emitEmail.trimmed();
    if (!EnderecoValido(remetente))
        throw std::runtime_error("Remetente não configurado: informe um endereço de e-mail em \"Usuário\" "
                                 "(aba Email das configurações) ou no \"E-MAIL\" da empresa");
    TFisMailSmtp &m = *FisMail;
    m.Host = edtSmtpHost.Text;
    m.Port = edtSmtpPort.Text;
    m.Username = edtSmtpUser.Text;
    m.Password = edtSmtpPass.Text;
    m.From = remetente;
    m.SetSSL(cbEmailSSL.Checked);
    m.SetTLS(cbEmailSSL.Checked);
    m.FromName = emitFantasia;
    // The program's CA bundle, as for the tax authorities.
    m.ArquivoCA = FDm.FisNFCE.Configuracoes().WebServices().ArquivoCA();
}

void TfrmConfFIS::pEnviaEmailDocumento(const QString &camXml, int cliente)
{
    TZQuery cli(&FDm.conexFDB);
    cli.SQL.Add(QStringLiteral("select EMAIL from ARQCLIC where CODIGO = :CODIGO"));
    cli.ParamByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("%1").arg(cliente, 5, 10, QLatin1Char('0')));
    cli.Open();
    const QString email = cli.IsEmpty() ? QString() : cli.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    if (email.isEmpty())
        throw std::runtime_error("Cliente sem e-mail cadastrado");

    TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
    notas.Clear();
    notas.LoadFromFile(camXml, false);
    pConfigurarEmail();
    FDm.FisNFCE.SetMAIL(FisMail.get());
    // The PDF of the document's own kind, whatever was printed last.
    FDanfe.SetFastFile(fModeloDoDocumento(notas.Items(0).NFe()));
    notas.Items(0).EnviarEmail(email, edtEmailAssunto.Text, mmEmailMsg.Lines, true);
    ShowMessage(QStringLiteral("E-MAIL ENVIADO COM SUCESSO PARA ") + email);
}

bool TfrmConfFIS::fEnviaEmail(int nNota)
{
    try {
        TZQuery q(&FDm.conexFDB);
        q.SQL.Add(QStringLiteral("select CAM_XML, DEST_COD from NFCE_CAPA where CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
        q.Open();
        if (q.IsEmpty())
            return false;
        const QString camXml = q.FieldByName(QStringLiteral("CAM_XML")).AsString();
        const QString destCod = q.FieldByName(QStringLiteral("DEST_COD")).AsString().trimmed();
        if (camXml.isEmpty() || destCod.isEmpty() || destCod == u"0")
            return false;
        pEnviaEmailDocumento(camXml, destCod.toInt());
        return true;
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao Enviar E-mail: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
