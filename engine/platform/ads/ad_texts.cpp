/*
 * Keeps the consent and advert strings in a fixed table built into the program and picks one row
 * by system language. A lookup goes from the language to a row number and from there to a
 * reference into the table, so the table's row order and the numbers in IndexOf have to change
 * together. The table lasts as long as the process, so callers may hold on to the reference. Only
 * the countdown label is finished at run time, on a copy.
 */
#include "engine/platform/ads/ad_texts.h"

#include <array>

namespace engine::ads {
namespace {

// Each row fills the fields of AdTexts by position. All nine are string views, so two swapped
// texts still compile and show up in the wrong place. Row 0 is the fallback and must stay English.
// The bodies are adjacent literals joined by the compiler, which is why the first piece ends in a
// space.
constexpr std::array<AdTexts, 9> kTexts = {{
    {"en", "Your privacy", 
     "We show adverts to keep this game free. With your consent they may be chosen by your interests; without it "
     "you still see adverts, just not personalised ones. You can change this later under Privacy settings.",
     "Accept", "Refuse", "Ad", "Thanks for playing!", "Tap to continue", "Closes in {0} s"},
    {"de", "Deine Privatsphäre",
     "Werbung hält dieses Spiel kostenlos. Mit deiner Zustimmung darf sie sich nach deinen Interessen richten; "
     "ohne sie siehst du weiter Werbung, nur nicht personalisiert. Du kannst das später unter Datenschutz ändern.",
     "Zustimmen", "Ablehnen", "Anzeige", "Danke fürs Spielen!", "Tippen zum Fortfahren", "Schließt in {0} s"},
    {"ru", "Ваша конфиденциальность",
     "Реклама помогает игре оставаться бесплатной. С вашего согласия она подбирается по интересам; без него "
     "реклама останется, но не персонализированная. Это можно изменить позже в настройках конфиденциальности.",
     "Принять", "Отклонить", "Реклама", "Спасибо за игру!", "Нажмите, чтобы продолжить", "Закроется через {0} с"},
    {"es", "Tu privacidad",
     "Mostramos anuncios para que este juego siga siendo gratis. Con tu consentimiento pueden basarse en tus "
     "intereses; sin él seguirás viendo anuncios, pero no personalizados. Puedes cambiarlo en Privacidad.",
     "Aceptar", "Rechazar", "Anuncio", "¡Gracias por jugar!", "Toca para continuar", "Se cierra en {0} s"},
    {"fr", "Votre vie privée",
     "Les publicités gardent ce jeu gratuit. Avec votre accord, elles peuvent suivre vos centres d'intérêt ; "
     "sans lui, vous voyez toujours des publicités, mais non personnalisées. Modifiable dans Confidentialité.",
     "Accepter", "Refuser", "Pub", "Merci d'avoir joué !", "Touchez pour continuer", "Fermeture dans {0} s"},
    {"it", "La tua privacy",
     "Gli annunci mantengono gratuito questo gioco. Con il tuo consenso possono seguire i tuoi interessi; senza, "
     "vedrai comunque annunci, ma non personalizzati. Puoi cambiarlo più tardi nelle impostazioni della privacy.",
     "Accetta", "Rifiuta", "Annuncio", "Grazie per aver giocato!", "Tocca per continuare", "Si chiude tra {0} s"},
    {"tr", "Gizliliğiniz",
     "Reklamlar bu oyunu ücretsiz tutar. İzninizle ilgi alanlarınıza göre seçilebilir; izin vermezseniz yine "
     "reklam görürsünüz, ancak kişiselleştirilmemiş olur. Bunu daha sonra Gizlilik ayarlarından değiştirebilirsiniz.",
     "Kabul et", "Reddet", "Reklam", "Oynadığınız için teşekkürler!", "Devam etmek için dokunun",
     "{0} sn içinde kapanır"},
    {"pt", "A sua privacidade",
     "Os anúncios mantêm este jogo grátis. Com o seu consentimento podem seguir os seus interesses; sem ele "
     "continua a ver anúncios, mas não personalizados. Pode alterar isto depois nas definições de privacidade.",
     "Aceitar", "Recusar", "Anúncio", "Obrigado por jogar!", "Toque para continuar", "Fecha em {0} s"},
    {"nl", "Je privacy",
     "Advertenties houden dit spel gratis. Met je toestemming kunnen ze op je interesses worden afgestemd; zonder "
     "zie je nog steeds advertenties, maar niet gepersonaliseerd. Je kunt dit later wijzigen bij Privacy.",
     "Accepteren", "Weigeren", "Advertentie", "Bedankt voor het spelen!", "Tik om verder te gaan",
     "Sluit over {0} s"},
}};

// Returns a row from 0 to 8, which keeps the unchecked table access in TextsFor within bounds.
// Turkish gives 6, for example, the row that starts with "tr". A new language needs its row, its
// case and a larger array size.
std::size_t IndexOf(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::German: return 1;
    case SystemLanguage::Russian: return 2;
    case SystemLanguage::Spanish: return 3;
    case SystemLanguage::French: return 4;
    case SystemLanguage::Italian: return 5;
    case SystemLanguage::Turkish: return 6;
    case SystemLanguage::Portuguese: return 7;
    case SystemLanguage::Dutch: return 8;
    default: return 0;
  }
}

}  // namespace

const AdTexts& TextsFor(SystemLanguage language) { return kTexts[IndexOf(language)]; }

// The device is asked on every call; no choice of language is stored here.
const AdTexts& DeviceTexts() { return TextsFor(Device::SystemLanguage()); }

std::string ClosesInText(const AdTexts& texts, int seconds) {
  // The table's text is a read-only view shared by all callers, so the number goes into an owned
  // copy.
  std::string text(texts.closesIn);
  const std::size_t at = text.find("{0}");
  // The 3 is the length of "{0}". With 5 seconds "Closes in {0} s" becomes "Closes in 5 s", and
  // the Turkish text, where the number leads, becomes "5 sn içinde kapanır". Only the first marker
  // is replaced, and a text without one is returned unchanged.
  if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
  return text;
}

}  // namespace engine::ads
