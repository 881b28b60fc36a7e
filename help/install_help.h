#pragma once

class TMain;

// "Помощь" → "Руководство пользователя" (F1): the guide in its own window.
void installHelp(TMain& main);
