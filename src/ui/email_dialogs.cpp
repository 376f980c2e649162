#include "email_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <tuple>

namespace stonemark {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ContactsDialog::ContactsDialog(EmailContactsDialog& model, RunCommand run, QWidget* parent)
    : QDialog(parent), model_(model), run_(std::move(run)) {
    setObjectName(QStringLiteral("frmEmailSettings"));
    setWindowTitle(QStringLiteral("Email Game Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    yourName_ = new QLineEdit(this);
    yourName_->setObjectName(QStringLiteral("tYourName"));
    yourEmail_ = new QLineEdit(this);
    yourEmail_->setObjectName(QStringLiteral("tYourEmail"));
    remoteName_ = new QComboBox(this);
    remoteName_->setObjectName(QStringLiteral("cbRemoteName"));
    remoteEmail_ = new QComboBox(this);
    remoteEmail_->setObjectName(QStringLiteral("cbRemoteEmail"));
    for (QComboBox* box : {remoteName_, remoteEmail_}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(240);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Your Name:"), this), 0, 0);
    grid->addWidget(yourName_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Your Email:"), this), 1, 0);
    grid->addWidget(yourEmail_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Remote Player Name:"), this), 2, 0);
    grid->addWidget(remoteName_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Remote Player Email:"), this), 3, 0);
    grid->addWidget(remoteEmail_, 3, 1);

    QPushButton* add = Button("Add to List", "cmdAdd", this);
    QPushButton* edit = Button("Edit   List", "cmdEdit", this);
    QPushButton* ok = Button("OK", "cmdOK", this);
    QPushButton* cancel = Button("CANCEL", "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addSpacing(8);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(remoteName_, &QComboBox::activated, this,
            [this](int i) { Handle([this, i] { model_.cbRemoteName_Click(i); }); });
    connect(remoteEmail_, &QComboBox::activated, this,
            [this](int i) { Handle([this, i] { model_.cbRemoteEmail_Click(i); }); });
    connect(add, &QPushButton::clicked, this,
            [this] { Handle([this] { model_.cmdAdd_Click(); }); });
    connect(edit, &QPushButton::clicked, this,
            [this] { Handle([this] { model_.cmdEdit_Click(); }); });
    connect(ok, &QPushButton::clicked, this, [this] {
        bool close = false;
        FromWidgets();
        run_([this, &close] { close = model_.cmdOK_Click(); });
        if (close) {
            done_ = true;
            QDialog::accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &ContactsDialog::reject);
    ToWidgets();
}

void ContactsDialog::reject() {
    if (!done_) {
        done_ = true;
        run_([this] { model_.cmdCancel_Click(); });
    }
    QDialog::reject();
}

void ContactsDialog::FromWidgets() {
    model_.yourName = yourName_->text().toStdString();
    model_.yourEmail = yourEmail_->text().toStdString();
    model_.remoteName = remoteName_->currentText().toStdString();
    model_.remoteEmail = remoteEmail_->currentText().toStdString();
}

void ContactsDialog::ToWidgets() {
    yourName_->setText(Q(model_.yourName));
    yourEmail_->setText(Q(model_.yourEmail));
    for (auto [box, list, text] : {std::tuple{remoteName_, &model_.names, &model_.remoteName},
                                   std::tuple{remoteEmail_, &model_.emails, &model_.remoteEmail}}) {
        QStringList items;
        for (const std::string& item : *list)
            items << Q(item);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        if (shown != items) {
            box->clear();
            box->addItems(items);
        }
        box->setCurrentIndex(-1);
        box->setEditText(Q(*text));
    }
}

void ContactsDialog::Handle(const std::function<void()>& handler) {
    FromWidgets();
    run_(handler);
    ToWidgets();
}

// ---------------------------------------------------------------------------------------------

AttachmentWarningDialog::AttachmentWarningDialog(AttachmentWarning& model, RunCommand run,
                                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmEmailOption"));
    setWindowTitle(QString::fromLatin1(AttachmentWarning::Title));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* text = new QLabel(QString::fromLatin1(AttachmentWarning::FirstLine) + '\n' +
                                QString::fromLatin1(AttachmentWarning::SecondLine),
                            this);
    text->setObjectName(QStringLiteral("lbWarning"));
    text->setWordWrap(true);
    text->setFixedWidth(360);
    hide_ = new QCheckBox(QString::fromLatin1(AttachmentWarning::HideCaption), this);
    hide_->setObjectName(QStringLiteral("chkHide"));
    QPushButton* ok = Button("OK", "cmdOK", this);
    ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(hide_);
    row->addStretch();
    row->addWidget(ok);
    auto* all = new QVBoxLayout(this);
    all->addWidget(text);
    all->addSpacing(8);
    all->addLayout(row);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, [this, &model, run = std::move(run)] {
        const bool hide = hide_->isChecked();
        run([&model, hide] { model.cmdOK_Click(hide); });
        accept();
    });
}

// ---------------------------------------------------------------------------------------------

QtEmailWindows::QtEmailWindows(QWidget* parent, RunCommand run)
    : parent_(parent), run_(std::move(run)) {}

QtEmailWindows::~QtEmailWindows() {
    delete contacts_.data();
    delete warning_.data();
}

void QtEmailWindows::ShowContacts(EmailContactsDialog& model) {
    delete contacts_.data();
    contacts_ = new ContactsDialog(model, run_, parent_);
    contacts_->show();
    contacts_->raise();
    contacts_->activateWindow();
}

void QtEmailWindows::ShowAttachmentWarning(AttachmentWarning& model) {
    delete warning_.data();
    warning_ = new AttachmentWarningDialog(model, run_, parent_);
    warning_->show();
    warning_->raise();
}

}  // namespace stonemark
