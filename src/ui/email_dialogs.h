// The e-mail game's small windows: the contacts dialog "Email Game Settings" and the attachment
// warning, thin views over their models in flow.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "flow/email_contacts.h"
#include "flow/mail_port.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace stonemark {

// Runs a handler of the game and then draws the main window again.
using RunCommand = std::function<void(const std::function<void()>&)>;

class ContactsDialog : public QDialog {
    Q_OBJECT
  public:
    ContactsDialog(EmailContactsDialog& model, RunCommand run, QWidget* parent);

    QLineEdit* YourName() const { return yourName_; }
    QLineEdit* YourEmail() const { return yourEmail_; }
    QComboBox* RemoteName() const { return remoteName_; }
    QComboBox* RemoteEmail() const { return remoteEmail_; }

  public slots:
    void reject() override;  // CANCEL, Escape and the close box

  private:
    void FromWidgets();
    void ToWidgets();
    void Handle(const std::function<void()>& handler);

    EmailContactsDialog& model_;
    RunCommand run_;
    QLineEdit* yourName_;
    QLineEdit* yourEmail_;
    QComboBox* remoteName_;
    QComboBox* remoteEmail_;
    bool done_ = false;
};

class AttachmentWarningDialog : public QDialog {
    Q_OBJECT
  public:
    AttachmentWarningDialog(AttachmentWarning& model, RunCommand run, QWidget* parent);
    QCheckBox* Hide() const { return hide_; }

  private:
    QCheckBox* hide_;
};

class QtEmailWindows final : public EmailWindowsPort {
  public:
    QtEmailWindows(QWidget* parent, RunCommand run);
    ~QtEmailWindows() override;

    void ShowContacts(EmailContactsDialog& model) override;
    void ShowAttachmentWarning(AttachmentWarning& model) override;

    ContactsDialog* Contacts() const { return contacts_; }
    AttachmentWarningDialog* Warning() const { return warning_; }

  private:
    QWidget* parent_;
    RunCommand run_;
    QPointer<ContactsDialog> contacts_;
    QPointer<AttachmentWarningDialog> warning_;
};

}  // namespace stonemark
