Commentary events, each with its number of commentary types:
0 1
1 1
2 0
3 0
4 4
5 4
6 3
7 3
8 0
9 3
10 4
11 1
12 4
13 1
14 7
15 5
16 3
17 7
18 2
19 3
20 4
21 6
22 3
23 1
24 3
25 3
26 2
27 0
28 2
29 6
30 1
31 3
32 3
33 0
34 0

REGISTER_ENTRY(0,0)
FIRST: Welcome1
TEXT::Bonjour depuis {GROUND_NAME}où {HOME_TEAM_NAME}reçoit {AWAY_TEAM_NAME}aujourd'hui.
TEXT::Les équipes entrent sur la pelouse de {GROUND_NAME}pour {HOME_TEAM_NAME}contre {AWAY_TEAM_NAME}et le soleil est de la partie.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Et c'est parti à {GROUND_NAME}!
TEXT::L'arbitre lance {HOME_TEAM_NAME}contre {AWAY_TEAM_NAME}sans tarder.
REGISTER_ENTRY(4,0)
FIRST: Underway1
TEXT::Coup d'envoi pour {TEAM_NAME}et c'est parti.
REGISTER_ENTRY(4,1)
FIRST: Underway1
TEXT::Engagement pour {TEAM_NAME}et la seconde période commence.
REGISTER_ENTRY(4,2)
FIRST: Underway1
TEXT::Engagement pour {TEAM_NAME}et les prolongations commencent.
REGISTER_ENTRY(4,3)
FIRST: Underway1
TEXT::Engagement pour {TEAM_NAME}pour la seconde période des prolongations.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}est averti pour contestation : il en a trop dit.
FIRST: Booked2
TEXT::L'arbitre en a assez entendu de {PLAYER_SURNAME}: carton jaune pour contestation.
REGISTER_ENTRY(6,1)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}prend un carton jaune pour ce tacle.
TEXT::Carton jaune pour {PLAYER_SURNAME}de {TEAM_NAME}pour ce tacle imprudent, et il ne peut pas se plaindre.
FIRST: Booked2
TEXT::L'arbitre en a assez vu de ce tacle : {PLAYER_SURNAME}est averti.
REGISTER_ENTRY(6,2)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}est averti pour un tacle par derrière.
FIRST: Booked2
TEXT::Carton jaune pour {PLAYER_SURNAME}de {TEAM_NAME}: il a taclé son adversaire par derrière.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}est expulsé pour contestation et {TEAM_NAME}joue à un de moins.
REGISTER_ENTRY(7,1)
FIRST: SentOff1
TEXT::Carton rouge ! {PLAYER_SURNAME}est expulsé pour un tacle dangereux, et {TEAM_NAME}joue à un de moins.
TEXT::Rouge direct pour {PLAYER_SURNAME}après ce tacle, et {AGAINST_TEAM_NAME}y croit désormais.
REGISTER_ENTRY(7,2)
FIRST: SentOff1
TEXT::Second carton jaune pour {PLAYER_SURNAME}et le voilà expulsé : {TEAM_NAME}joue à un de moins.
REGISTER_ENTRY(11,0)
TEXT::Six mètres pour {TEAM_NAME}après cette action.
TEXT::{PLAYER_SURNAME}va tirer le six mètres.
REGISTER_ENTRY(15,0)
FIRST: HalfTime1
SECOND: Whistle1
TEXT::Coup de sifflet et c'est {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}à la pause.
REGISTER_ENTRY(15,1)
TEXT::Le panneau du temps additionnel se lève à la fin de la première période.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::L'arbitre siffle la fin du temps réglementaire.
REGISTER_ENTRY(15,3)
TEXT::Nous entrons dans le temps additionnel ici à {GROUND_NAME}en ce moment.
TEXT::Quatre-vingt-dix minutes de jeu et le score est de {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}pour l'instant.
REGISTER_ENTRY(15,4)
TEXT::La prolongation commence avec {HOME_TEAM_NAME}et {AWAY_TEAM_NAME}toujours à égalité.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::Penalty ! {PLAYER_SURNAME}face à {KEEPER_SURNAME}!
TEXT::{PLAYER_SURNAME}pose le ballon sur le point, {KEEPER_SURNAME}attend sur sa ligne.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::Match nul au coup de sifflet final : {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}!
REGISTER_ENTRY(19,1)
FIRST: FullTime1
SECOND: Win1
TEXT::C'est terminé, et {HOME_TEAM_NAME}prend les trois points : {CURRENT_SCORE}score final.
REGISTER_ENTRY(19,2)
FIRST: FullTime1
SECOND: Win1
TEXT::C'est terminé, et {AWAY_TEAM_NAME}s'impose à l'extérieur : {CURRENT_SCORE}score final.
REGISTER_ENTRY(20,0)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}marque et c'est l'égalité à {CURRENT_SCORE}!
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}égalise pour {TEAM_NAME}à {CURRENT_SCORE}!
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}marque et {TEAM_NAME}mène {TEAM_SCORE}!
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}trouve le chemin des filets et {TEAM_NAME}mène désormais {TEAM_SCORE}!
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}réduit l'écart mais {TEAM_NAME}reste mené {TEAM_SCORE}!
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}marque, mais {TEAM_NAME}reste mené {TEAM_SCORE}!
REGISTER_ENTRY(20,3)
FIRST: Goal1
TEXT::But contre son camp ! {PLAYER_SURNAME}envoie le ballon dans ses propres filets, et c'est {CURRENT_SCORE}!
FIRST: Goal2
TEXT::{PLAYER_SURNAME}marque contre son camp : un cadeau pour {AGAINST_TEAM_NAME}!
REGISTER_ENTRY(22,0)
TEXT::Touche pour {TEAM_NAME}le long de la ligne.
TEXT::{PLAYER_SURNAME}effectue la touche pour {TEAM_NAME}ici.
REGISTER_ENTRY(22,1)
TEXT::Longue touche de {PLAYER_SURNAME}vers la surface.
REGISTER_ENTRY(22,2)
TEXT::{TEAM_NAME}devra refaire cette touche.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Corner pour {TEAM_NAME}et {PLAYER_SURNAME}va le tirer.
TEXT::{PLAYER_SURNAME}va botter le corner pour {TEAM_NAME}ici.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}procède à un changement : {PLAYER_SURNAME}entre, {TO_PLAYER_SURNAME}sort.
TEXT::{PLAYER_SURNAME}remplace {TO_PLAYER_SURNAME}côté {TEAM_NAME}ici.
REGISTER_ENTRY(32,0)
TEXT::La première période de la prolongation se termine sur {CURRENT_SCORE}pour l'instant.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::La prolongation est terminée et on en reste à {CURRENT_SCORE}au tableau d'affichage.
REGISTER_ENTRY(32,2)
TEXT::Ce sera donc la séance de tirs au but entre {HOME_TEAM_NAME}et {AWAY_TEAM_NAME}pour se départager.
REGISTER_ENTRY(5,0)
TEXT::{FROM_PLAYER_SURNAME}trouve {TO_PLAYER_SURNAME}d'un beau ballon vers l'avant.
TEXT::Belle passe longue, et {TO_PLAYER_SURNAME}la reçoit de {FROM_PLAYER_SURNAME}ici.
REGISTER_ENTRY(5,1)
TEXT::{FROM_PLAYER_SURNAME}perd le ballon, et {TO_PLAYER_SURNAME}ne dit pas non.
TEXT::Passe ratée de {FROM_PLAYER_SURNAME}et {TO_PLAYER_SURNAME}intercepte.
REGISTER_ENTRY(5,2)
TEXT::Quel ballon de {FROM_PLAYER_SURNAME}pour {TO_PLAYER_SURNAME}à l'opposé !
TEXT::{FROM_PLAYER_SURNAME}renverse le jeu, et {TO_PLAYER_SURNAME}contrôle.
REGISTER_ENTRY(5,3)
TEXT::{FROM_PLAYER_SURNAME}tente le long ballon, mais il n'y a personne.
TEXT::Trop ambitieux de la part de {FROM_PLAYER_SURNAME}et le ballon file en sortie.
REGISTER_ENTRY(9,0)
FIRST: Whistle1
TEXT::Coup franc. {PLAYER_SURNAME}est sanctionné pour son intervention sur {TO_PLAYER_SURNAME}ici.
TEXT::L'arbitre siffle la faute de {PLAYER_SURNAME}sur cette action.
REGISTER_ENTRY(9,1)
FIRST: Whistle1
TEXT::C'est sévère pour {PLAYER_SURNAME}car l'intervention semblait régulière.
REGISTER_ENTRY(9,2)
TEXT::{PLAYER_SURNAME}s'en sort bien, l'arbitre laisse jouer.
REGISTER_ENTRY(10,0)
TEXT::Coup de sifflet en faveur de {TEAM_NAME}ici.
REGISTER_ENTRY(10,1)
TEXT::{PLAYER_SURNAME}a gardé le ballon trop longtemps, et le coup franc revient à {AGAINST_TEAM_NAME}cette fois.
REGISTER_ENTRY(10,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}enroule le coup franc au fond des filets !
REGISTER_ENTRY(10,3)
TEXT::{PLAYER_SURNAME}tente sa chance, {KEEPER_SURNAME}s'interpose.
REGISTER_ENTRY(12,0)
FIRST: Whistle1
TEXT::Main de {PLAYER_SURNAME}et l'arbitre l'a vue.
REGISTER_ENTRY(12,1)
TEXT::Le ballon a touché le bras de {PLAYER_SURNAME}mais l'arbitre ne siffle rien.
REGISTER_ENTRY(12,2)
FIRST: Whistle1
TEXT::Main sifflée contre {PLAYER_SURNAME}et il n'en revient pas.
REGISTER_ENTRY(12,3)
TEXT::Les joueurs réclament une main de {PLAYER_SURNAME}ici.
REGISTER_ENTRY(13,0)
FIRST: Goal2
TEXT::C'est le triplé pour {PLAYER_SURNAME}aujourd'hui !
REGISTER_ENTRY(14,0)
TEXT::{PLAYER_SURNAME}s'élève pour la reprendre.
REGISTER_ENTRY(14,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}la met de la tête hors de portée de {KEEPER_SURNAME}et c'est but !
REGISTER_ENTRY(14,2)
TEXT::Une tête de {PLAYER_SURNAME}droit sur {KEEPER_SURNAME}ici.
REGISTER_ENTRY(14,3)
TEXT::Dévié de la tête, et le ballon sort.
REGISTER_ENTRY(14,4)
TEXT::{PLAYER_SURNAME}gagne son duel aérien.
TEXT::Bonne tête de {PLAYER_SURNAME}ici.
REGISTER_ENTRY(14,5)
TEXT::{PLAYER_SURNAME}dégage de la tête devant sa surface.
REGISTER_ENTRY(14,6)
TEXT::{PLAYER_SURNAME}met sa tête à côté du poteau.
REGISTER_ENTRY(16,0)
FIRST: Whistle1
TEXT::Le drapeau se lève : {PLAYER_SURNAME}est hors-jeu.
TEXT::{PLAYER_SURNAME}a été pris au piège du hors-jeu.
REGISTER_ENTRY(16,1)
FIRST: Whistle1
TEXT::Hors-jeu sifflé contre {PLAYER_SURNAME}mais il semblait bien sur la même ligne.
REGISTER_ENTRY(16,2)
TEXT::{PLAYER_SURNAME}semblait hors-jeu, mais l'arbitre laisse jouer.
REGISTER_ENTRY(17,1)
FIRST: Penalty1
TEXT::L'arbitre désigne le point de penalty ! {PLAYER_SURNAME}va le tirer face à {KEEPER_SURNAME}maintenant.
REGISTER_ENTRY(17,2)
TEXT::Il y avait penalty, non ? L'arbitre dit que non.
REGISTER_ENTRY(17,3)
FIRST: Penalty1
TEXT::Penalty, et {AGAINST_TEAM_NAME}est furieux. {PLAYER_SURNAME}face à {KEEPER_SURNAME}maintenant.
REGISTER_ENTRY(17,4)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}prend {KEEPER_SURNAME}à contre-pied !
REGISTER_ENTRY(17,5)
TEXT::{PLAYER_SURNAME}face à {KEEPER_SURNAME}à onze mètres.
REGISTER_ENTRY(17,6)
TEXT::{PLAYER_SURNAME}rate son penalty !
REGISTER_ENTRY(18,0)
TEXT::{PLAYER_SURNAME}a des mots avec l'arbitre.
REGISTER_ENTRY(18,1)
TEXT::{PLAYER_SURNAME}n'est pas content et le fait savoir à l'arbitre.
REGISTER_ENTRY(21,0)
TEXT::{PLAYER_SURNAME}frappe, et c'est au fond !
REGISTER_ENTRY(21,1)
TEXT::{PLAYER_SURNAME}frappe, mais c'est à côté.
TEXT::Pas cadré de la part de {PLAYER_SURNAME}ici.
REGISTER_ENTRY(21,2)
TEXT::{PLAYER_SURNAME}frappe, {KEEPER_SURNAME}détourne de la main.
REGISTER_ENTRY(21,3)
TEXT::Le ballon sort du terrain.
REGISTER_ENTRY(21,4)
TEXT::Le ballon sort du terrain.
REGISTER_ENTRY(21,5)
TEXT::Une déviation, et le ballon sort.
REGISTER_ENTRY(24,0)
TEXT::Le corner est brossé dans la surface.
REGISTER_ENTRY(24,1)
TEXT::Le corner est joué à deux.
REGISTER_ENTRY(24,2)
TEXT::Le corner est joué en retrait à l'entrée de la surface.
REGISTER_ENTRY(25,0)
TEXT::{TEAM_NAME}conserve bien le ballon.
REGISTER_ENTRY(25,1)
TEXT::Superbe circulation de {TEAM_NAME}et l'adversaire ne voit pas le ballon.
REGISTER_ENTRY(25,2)
TEXT::Quinze passes d'affilée pour {TEAM_NAME}maintenant !
REGISTER_ENTRY(26,0)
TEXT::{PLAYER_SURNAME}fait l'appel dans la surface.
REGISTER_ENTRY(26,1)
TEXT::{PLAYER_SURNAME}s'engouffre dans l'axe.
REGISTER_ENTRY(28,0)
TEXT::{PLAYER_SURNAME}frappe, et {KEEPER_SURNAME}arrête !
TEXT::Bel arrêt de {KEEPER_SURNAME}devant {PLAYER_SURNAME}ici.
REGISTER_ENTRY(28,1)
TEXT::{PLAYER_SURNAME}se précipite, et {KEEPER_SURNAME}capte sans problème.
REGISTER_ENTRY(29,0)
FIRST: Goal2
TEXT::{PLAYER_SURNAME}reprend en première intention, et ça rentre !
REGISTER_ENTRY(29,1)
TEXT::Cafouillage devant le but !
REGISTER_ENTRY(29,2)
TEXT::Le ballon est au fond, mais l'arbitre avait déjà sifflé.
REGISTER_ENTRY(29,3)
TEXT::Oh non, c'est contre son camp !
REGISTER_ENTRY(29,4)
TEXT::C'est au fond ! But de {PLAYER_SURNAME}!
REGISTER_ENTRY(29,5)
TEXT::{PLAYER_SURNAME}ne voudra pas revoir celle-là.
REGISTER_ENTRY(31,0)
TEXT::{PLAYER_SURNAME}est de nouveau sur pied après avoir été soigné.
REGISTER_ENTRY(31,1)
TEXT::{PLAYER_SURNAME}est touché, mais il continue.
REGISTER_ENTRY(31,2)
TEXT::{PLAYER_SURNAME}ne peut pas continuer et doit sortir.
REGISTER_END
