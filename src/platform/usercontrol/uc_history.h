// TUCHistory: the record-change history of the user control. Inactive until
// switched on (after the login); active, each recorded change becomes a row
// of UCTABHISTORY (created when absent) with the user, the date and time,
// the window, the event and the table.
//
//   TUCHistory hist(&conexFDB, &uc);
//   hist.SetActive(true);
//   hist.Registrar("TfrmCadCliente", "CLIENTES", "Insert", "CODIGO=00012", "ARQCLIC");
#pragma once

#include <QString>

class TUserControl;
class TZConnection;

class TUCHistory {
public:
    TUCHistory(TZConnection *connection, const TUserControl *uc);

    bool Active() const { return fActive; }
    // Switching on makes the table when it is absent.
    void SetActive(bool on);
    // Which changes are recorded (all on, all fields of an edit).
    bool NewRecord = true, DeleteRecord = true, InsertRecord = true, EditRecord = true;

    // Records one change; nothing while inactive.
    void Registrar(const QString &form, const QString &formCaption, const QString &event, const QString &obs,
                   const QString &tableName);

private:
    TZConnection *fConnection;
    const TUserControl *fUC;
    bool fActive = false;
};
