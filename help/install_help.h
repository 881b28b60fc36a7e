#pragma once

class Host;

// "Помощь" → "Руководство пользователя" (F1): the guide in its own window.
void installHelp(Host& host);
