// Components: objects with an owner that frees them, a name, and removal
// notices, as the document components and their settings groups need them;
// and TFisComponent, the base of the fiscal components.
//
// An owner frees the components it still owns when it is freed; deleting a
// component takes it off its owner first. When a component goes, its owner
// (and, through it, every component the owner owns) and every component that
// asked by FreeNotification get Notification(it, opRemove).
//
//   TComponent app(nullptr);
//   auto *mail = new TFisMail(&app);        // freed with app
//   dfe.SetMAIL(mail);                      // dfe asks for mail's removal notice
//   delete mail;                            // dfe.MAIL() is now nullptr
//
// A class whose removal notice must still show its own class (a test like
// dynamic_cast<TFisMail *>(AComponent) in a Notification) calls Destroying()
// first thing in its destructor.
#pragma once

#include <QString>

#include <vector>

enum TOperation { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent *AOwner);
    virtual ~TComponent();
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const { return fOwner; }
    const QString &Name() const { return fName; }
    void SetName(const QString &name) { fName = name; }

    int ComponentCount() const { return int(fComponents.size()); }
    // Index from 0; nullptr outside the range.
    TComponent *Components(int index) const;
    // The owned component of that name (letter case ignored), or nullptr.
    TComponent *FindComponent(const QString &name) const;

    // Both components get the other's removal notice.
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);

    // A sub-component is stored with its owner's properties.
    bool IsSubComponent() const { return fSubComponent; }
    void SetSubComponent(bool value) { fSubComponent = value; }
    // Components are never designed in this program: always false.
    bool IsDesigning() const { return false; }
    bool IsDestroying() const { return fDestroying; }

protected:
    // Forwards the notice to every owned component; a removed component is
    // forgotten as free-notification partner.
    virtual void Notification(TComponent *AComponent, TOperation Operation);
    // Starts destruction: sends the removal notices, frees the owned
    // components and leaves the owner. Runs once.
    void Destroying();

private:
    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);

    TComponent *fOwner = nullptr;
    QString fName;
    std::vector<TComponent *> fComponents;
    std::vector<TComponent *> fFreeNotifies;
    bool fSubComponent = false;
    bool fDestroying = false;
};

// The product information shown by the fiscal components; holds nothing.
struct TFisAboutInfo {};

class TFisComponent : public TComponent {
public:
    explicit TFisComponent(TComponent *AOwner) : TComponent(AOwner) {}

    TFisAboutInfo AboutFis;
};
