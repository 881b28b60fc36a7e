#pragma once

class TGarMain;
class Host;
class RegisterFace;

// The register's "Добавить", "Редактировать" and double click open the garage card. Call it
// before the subsystems that add pages or commands to the card.
void installCard(Host& host);

// A saved card re-reads the register and puts its cursor on the card's garage.
void followCard(TGarMain& card, RegisterFace& tab);
