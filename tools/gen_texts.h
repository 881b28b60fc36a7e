#pragma once
#include <QDate>
#include <QString>
#include <vector>
#include "tools/gen_random.h"

// Texts of the generated cooperative: people, addresses, documents, cars. Everything is
// plausible Russian data drawn from small lists; nothing refers to real persons.
namespace gentext {

// The town the cooperative stands in: codes that addresses, telephones, passports, plates
// and bank details must agree on.
struct Town {
    QString name;        // "Москва"
    QString genitive;    // "Москвы"
    QString region;      // authorities' "по ..." form: "по г. Москве"
    QString phoneCode;   // "495"
    QString innRegion;   // first two digits of a taxpayer number
    QString passRegion;  // first two digits of a passport series
    std::vector<int> plateRegions;
    QString bank;     // branch name for the bank details
    QString bik;      // bank identification code
    QString corrAcc;  // correspondent account
};
const Town& pickTown(GenRandom& rng);

struct Person {
    QString surname, name, patronymic;
    bool male = true;
    QDate birthday;
    QString fio() const { return surname + u' ' + name + u' ' + patronymic; }
    QString shortName() const;  // "Иванов И. П."
};
// A person born between the given years, with the surname and patronymic in the right
// gender.
Person person(GenRandom& rng, bool male, int bornFrom, int bornTo);

QString address(GenRandom& rng, const Town& town, bool flat);
QString mobilePhone(GenRandom& rng);
QString cityPhone(GenRandom& rng, const Town& town);
QString email(GenRandom& rng, const Person& p);
QString personInn(GenRandom& rng, const Town& town);  // 12 digits, valid check digits
QString orgInn(GenRandom& rng, const Town& town);     // 10 digits, valid check digit
// Day the current passport was issued: at 14, 20 or 45 years of age, not before the
// passports of this series began (1997), now and then replaced in between.
QDate passportIssued(GenRandom& rng, QDate birthday, QDate today);
QString passportNumber(GenRandom& rng, const Town& town, QDate issued);  // "45 08 123456"
QString passportIssuer(GenRandom& rng, const Town& town, QDate issued);
QString employer(GenRandom& rng);
QString position(GenRandom& rng);
QString plate(GenRandom& rng, const Town& town);  // "А123ВС77"
QString carMake(GenRandom& rng);
QString carColour(GenRandom& rng);
QString barcode(GenRandom& rng);  // EAN-13 with its check digit, in-store prefix 2
QString digits(GenRandom& rng, int count);
QString cooperativeName(GenRandom& rng);
QString monthName(int month);  // "январь"

}  // namespace gentext
