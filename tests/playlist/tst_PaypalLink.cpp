/*
 * Checks the dialog that builds a payment link from four typed fields, and the free function
 * MakePurchaseLink that turns those fields into link text. Table rows compare MakePurchaseLink's
 * output with links assembled by expectedLink. The dialog tests drive TfrmPaypalLink through real
 * key and mouse events sent inside runDialog, because execForLink blocks until the dialog closes.
 * The same dialog object can be shown more than once, so one test runs it twice to see which state
 * carries over between showings.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "playlist/PurchaseLink.h"
#include "playlist/uPaypalLink.h"

namespace {

// Fixed start shared by every expected link; it ends with the key for the account value, which
// expectedLink appends next.
const QString kPrefix =
    QStringLiteral("https://www.paypal.com/cgi-bin/webscr?charset=utf-8&cmd=_xclick&business=");

// Joins already-encoded values under their keys in the order the link holds them: account, item
// name, price, currency. Empty arguments still leave their keys, so expectedLink({}, {}, {}, {})
// yields the prefix followed by the bare keys, with nothing after each equals sign.
QString expectedLink(const QString& business, const QString& item, const QString& amount,
                     const QString& currency) {
    return kPrefix + business + QStringLiteral("&item_name=") + item + QStringLiteral("&amount=") +
           amount + QStringLiteral("&currency_code=") + currency;
}

// Looks up a line edit by object name. findChild gives null when no child matches, so a renamed
// field turns into a null dereference in the test rather than a wrong comparison.
QLineEdit* field(const TfrmPaypalLink& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Selecting all first makes the typed text replace what the field holds, which matters when a
// dialog is shown a second time with its old values. Typing through key events rather than setText
// lets the field's own input handling run, which the currency test relies on.
void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs the dialog modally; `whileShown` acts on it once it is up.
bool runDialog(TfrmPaypalLink& dialog, const std::function<void()>& whileShown) {
    // A zero-delay timer fires only once the event loop inside execForLink is running, so
    // whileShown acts on a visible dialog. The dialog is the timer's context, so the call is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, whileShown);
    // Returns whether the dialog was accepted; the closing test compares this with its accepted
    // column.
    return dialog.execForLink();
}

}  // namespace

class TestPaypalLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the four typed field values and the full link they must produce. The item
    // name is encoded fully: blanks, &, #, +, % and even - _ . ~ and / become %XX escapes, and
    // non-ASCII characters become their UTF-8 bytes, each escaped. The other three fields escape
    // only what would break the query, such as blanks, &, =, #, + and %, and keep @, commas and
    // parentheses as typed.
    void linkEncodesOnlyTheItemNameFully_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("link");

        const QString seller = QStringLiteral("seller@example.com");
        QTest::newRow("blank in the name")
            << seller << QStringLiteral("My Song") << QStringLiteral("9.99")
            << QStringLiteral("USD")
            << QStringLiteral(
                   "https://www.paypal.com/cgi-bin/webscr?charset=utf-8&cmd=_xclick"
                   "&business=seller@example.com&item_name=My%20Song&amount=9.99"
                   "&currency_code=USD");
        QTest::newRow("ampersand in the name")
            << seller << QStringLiteral("Rock & Roll") << QStringLiteral("1")
            << QStringLiteral("EUR")
            << expectedLink(seller, QStringLiteral("Rock%20%26%20Roll"), QStringLiteral("1"),
                            QStringLiteral("EUR"));
        QTest::newRow("non-ASCII name as UTF-8 bytes")
            << seller << QStringLiteral("Café 日本") << QStringLiteral("1") << QStringLiteral("EUR")
            << expectedLink(seller, QStringLiteral("Caf%C3%A9%20%E6%97%A5%E6%9C%AC"),
                            QStringLiteral("1"), QStringLiteral("EUR"));
        // The marks - _ . ~ need no escaping in a URL, yet the item name escapes them too, so "-c"
        // becomes "%2Dc". The other fields are not held to this rule.
        QTest::newRow("hash, plus, percent and unreserved marks in the name")
            << seller << QStringLiteral("#1+a%b-c_d.e~f/g") << QStringLiteral("1")
            << QStringLiteral("EUR")
            << expectedLink(seller, QStringLiteral("%231%2Ba%25b%2Dc%5Fd%2Ee%7Ef%2Fg"),
                            QStringLiteral("1"), QStringLiteral("EUR"));
        // Leading and trailing blanks and tabs are trimmed in all four fields before encoding, so
        // " 9.99 " becomes 9.99 and no %20 appears at either end.
        QTest::newRow("surrounding blanks trimmed")
            << QStringLiteral("  seller@example.com \t") << QStringLiteral("  My Song  ")
            << QStringLiteral(" 9.99 ") << QStringLiteral(" CAD ")
            << expectedLink(seller, QStringLiteral("My%20Song"), QStringLiteral("9.99"),
                            QStringLiteral("CAD"));
        // Nothing is required at this level: empty fields still produce every key, each with an
        // empty value. The dialog test further down is where a missing account or price gets
        // refused.
        QTest::newRow("empty fields give empty values")
            << QString() << QString() << QString() << QString() << expectedLink({}, {}, {}, {});
        // The price is passed through as text with no check that it is a number; only its blanks
        // are escaped.
        QTest::newRow("price need not be a number")
            << seller << QStringLiteral("A") << QStringLiteral("free, or 1,50 (EUR)")
            << QStringLiteral("EUR")
            << expectedLink(seller, QStringLiteral("A"),
                            QStringLiteral("free,%20or%201,50%20(EUR)"), QStringLiteral("EUR"));
        // Characters that would end a value or start another key are kept inside their value.
        QTest::newRow("query characters in the other fields")
            << QStringLiteral("shop+music@example.com") << QStringLiteral("A")
            << QStringLiteral("5&amount=0") << QStringLiteral("US#D")
            << expectedLink(QStringLiteral("shop%2Bmusic@example.com"), QStringLiteral("A"),
                            QStringLiteral("5%26amount%3D0"), QStringLiteral("US%23D"));
        // A bare percent sign in the account is escaped to %25, so it cannot be read as the start
        // of an escape. The euro sign in the price becomes its UTF-8 bytes.
        QTest::newRow("percent and non-ASCII in the other fields")
            << QStringLiteral("100%") << QStringLiteral("A") << QStringLiteral("9,99 €")
            << QStringLiteral("EUR")
            << expectedLink(QStringLiteral("100%25"), QStringLiteral("A"),
                            QStringLiteral("9,99%20%E2%82%AC"), QStringLiteral("EUR"));
    }
    // Besides matching the exact text, the link must parse as a valid URL in QUrl's strict mode,
    // which rejects stray characters such as an unescaped blank.
    void linkEncodesOnlyTheItemNameFully() {
        QFETCH(QString, account);
        QFETCH(QString, item);
        QFETCH(QString, price);
        QFETCH(QString, currency);
        QFETCH(QString, link);
        QCOMPARE(MakePurchaseLink({account, item, price, currency}), link);
        QVERIFY(QUrl(link, QUrl::StrictMode).isValid());
    }

    // Letters are uppercased as they are typed, so "usd" reads "USD". After Backspace removes the
    // D, typing "1e" gives "US1E", which shows that digits are kept and that the field takes a
    // fourth character.
    void currencyIsCapitalisedAsTyped() {
        TfrmPaypalLink dialog;
        QLineEdit* currency = field(dialog, "edPaypalCurrency");
        QTest::keyClicks(currency, QStringLiteral("usd"));
        QCOMPARE(currency->text(), QStringLiteral("USD"));
        QTest::keyClick(currency, Qt::Key_Backspace);
        QTest::keyClicks(currency, QStringLiteral("1e"));
        QCOMPARE(currency->text(), QStringLiteral("US1E"));
    }

    // closeWith names either a button, by object name, or one of the keys Enter and Escape. Enter
    // in a line edit accepts like OK, and Escape rejects like Cancel.
    void closingDecidesTheResult_data() {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK button") << QStringLiteral("bbOk") << true;
        QTest::newRow("Enter") << QStringLiteral("Enter") << true;
        QTest::newRow("Cancel button") << QStringLiteral("bbCancel") << false;
        QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    }
    void closingDecidesTheResult() {
        QFETCH(QString, closeWith);
        QFETCH(bool, accepted);
        TfrmPaypalLink dialog;
        // All fields are typed while the dialog is shown and before it closes. The account is
        // padded with blanks and the currency is typed in lower case, so an accepted link also
        // proves trimming and uppercasing through the dialog.
        const bool ok = runDialog(dialog, [&] {
            type(field(dialog, "edPaypalAccount"), QStringLiteral(" seller@example.com "));
            type(field(dialog, "edPaypalItemName"), QStringLiteral("Rock & Roll"));
            type(field(dialog, "edPaypalPrice"), QStringLiteral("9.99"));
            QLineEdit* currency = field(dialog, "edPaypalCurrency");
            type(currency, QStringLiteral("usd"));
            if (closeWith == QLatin1String("Enter")) {
                QTest::keyClick(currency, Qt::Key_Return);
            } else if (closeWith == QLatin1String("Escape")) {
                QTest::keyClick(currency, Qt::Key_Escape);
            } else {
                // Any closeWith other than the two key names is looked up as a push button's
                // object name.
                QTest::mouseClick(dialog.findChild<QPushButton*>(closeWith), Qt::LeftButton);
            }
        });
        QCOMPARE(ok, accepted);
        // Whichever way it was closed, the dialog must be hidden once execForLink returns.
        QCOMPARE(dialog.isVisible(), false);
        // An accepted dialog keeps the link built from its fields. A rejected one leaves link()
        // empty, even though every field was filled.
        QCOMPARE(dialog.link(), accepted
                                    ? expectedLink(QStringLiteral("seller@example.com"),
                                                   QStringLiteral("Rock%20%26%20Roll"),
                                                   QStringLiteral("9.99"), QStringLiteral("USD"))
                                    : QString());
    }

    // A link without seller or price would show a purchase button that leads nowhere: OK says
    // what is missing and the dialog stays open until it is typed or the user cancels.
    void okWithoutAccountOrPriceSaysWhatIsMissing_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty")
            << QString() << QString()
            << QStringLiteral("Please enter your PayPal account and the price.");
        // A blank-only account counts as missing, so the check looks at the field after trimming.
        QTest::newRow("no account") << QStringLiteral("  ") << QStringLiteral("9.99")
                                    << QStringLiteral("Please enter your PayPal account.");
        QTest::newRow("no price") << QStringLiteral("seller@example.com") << QString()
                                  << QStringLiteral("Please enter the price.");
    }
    void okWithoutAccountOrPriceSaysWhatIsMissing() {
        QFETCH(QString, account);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // The scripted dialogs object is told to expect a message answered with Ok, and it records
        // each text shown. setDialogs sends the form's messages there, so no real message box
        // blocks the test.
        ScriptedDialogs dialogs;
        dialogs.expectMessage(UserDialogs::Answer::Ok);
        TfrmPaypalLink dialog;
        dialog.setDialogs(&dialogs);
        bool stayedOpen = false;
        const bool ok = runDialog(dialog, [&] {
            type(field(dialog, "edPaypalAccount"), account);
            type(field(dialog, "edPaypalItemName"), QStringLiteral("Song"));
            type(field(dialog, "edPaypalPrice"), price);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("bbOk")),
                              Qt::LeftButton);
            // Read right after OK is clicked, while still inside execForLink, to prove the refused
            // OK left the dialog open. Cancel then ends the loop so execForLink can return.
            stayedOpen = dialog.isVisible();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("bbCancel")),
                              Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        QVERIFY(!ok);
        QCOMPARE(dialog.link(), QString());
        // Exactly one message is shown, with the text this row expects.
        QCOMPARE(dialogs.shownTexts(), QStringList{message});
    }

    // The dialog lives for the whole run: the fields keep what was typed, the link does not.
    void showingAgainKeepsFieldsButClearsTheLink() {
        TfrmPaypalLink dialog;
        QVERIFY(runDialog(dialog, [&] {
            type(field(dialog, "edPaypalAccount"), QStringLiteral("seller"));
            type(field(dialog, "edPaypalItemName"), QStringLiteral("My Song"));
            type(field(dialog, "edPaypalPrice"), QStringLiteral("2"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("bbOk")),
                              Qt::LeftButton);
        }));
        // The trailing & appears because the currency key follows the price even when the currency
        // field was left empty.
        QVERIFY(dialog.link().contains(QStringLiteral("&item_name=My%20Song&amount=2&")));

        // Starts with a non-empty marker, so the later comparison with an empty string fails if
        // the lambda never ran.
        QString linkWhileShown = QStringLiteral("not read");
        QString itemWhileShown;
        QVERIFY(!runDialog(dialog, [&] {
            // Read during the second showing, before any button is pressed: the link from the
            // first run is already cleared.
            linkWhileShown = dialog.link();
            itemWhileShown = field(dialog, "edPaypalItemName")->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("bbCancel")),
                              Qt::LeftButton);
        }));
        QCOMPARE(linkWhileShown, QString());
        // The item name typed in the first run is still in its field.
        QCOMPARE(itemWhileShown, QStringLiteral("My Song"));
        QCOMPARE(dialog.link(), QString());
    }

    // Checks the window title, the group box title and the five labels, looked up by object name,
    // in this order.
    void formShowsItsTexts() {
        TfrmPaypalLink dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate Paypal Link"));
        // findChild with no name returns the first group box it finds, so only that one is
        // checked.
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(),
                 QStringLiteral("Generate Paypal payment link"));
        QStringList labels;
        for (const char* name : {"lblPaypalAccount", "lblPaypalItemName", "lblPaypalPrice",
                                 "lblPaypalCurrency", "lblPaypalCurrencyHint"}) {
            labels << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        QCOMPARE(labels, QStringList({QStringLiteral("Paypal Account"), QStringLiteral("Item Name"),
                                      QStringLiteral("Price"), QStringLiteral("Currency"),
                                      QStringLiteral("(e.g. USD, EUR, CAD)")}));
    }
};

BREL_TEST_MAIN(TestPaypalLink)
#include "tst_PaypalLink.moc"
