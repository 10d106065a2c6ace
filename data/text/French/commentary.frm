Commentary events, each with its number of commentary types:
0 1
1 1
2 0
3 0
4 1
5 0
6 1
7 1
8 0
9 0
10 0
11 1
12 0
13 0
14 0
15 5
16 0
17 1
18 0
19 3
20 3
21 0
22 1
23 1
24 0
25 0
26 0
27 0
28 0
29 0
30 1
31 0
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
TEXT::L'arbitre donne le coup d'envoi de {HOME_TEAM_NAME}contre {AWAY_TEAM_NAME}.
REGISTER_ENTRY(4,0)
FIRST: HalfTime1
TEXT::C'est la mi-temps : {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}à la pause.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}prend un carton jaune pour ce tacle.
TEXT::Carton jaune pour {PLAYER_SURNAME}de {TEAM_NAME}et il ne peut pas se plaindre.
FIRST: Booked2
TEXT::L'arbitre en a assez vu : {PLAYER_SURNAME}est averti.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}est expulsé et {TEAM_NAME}se retrouve à dix.
TEXT::Carton rouge ! {PLAYER_SURNAME}sort, et {AGAINST_TEAM_NAME}y croit désormais.
REGISTER_ENTRY(11,0)
TEXT::Six mètres pour {TEAM_NAME}après cette action.
TEXT::{PLAYER_SURNAME}va tirer le six mètres.
REGISTER_ENTRY(15,0)
SECOND: Whistle1
TEXT::Coup de sifflet et c'est {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}à la pause.
REGISTER_ENTRY(15,1)
TEXT::Le panneau du temps additionnel se lève à la fin de la première période.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::Quatre-vingt-dix minutes de jeu et le score est de {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}pour l'instant.
REGISTER_ENTRY(15,3)
TEXT::Nous entrons dans le temps additionnel ici à {GROUND_NAME}.
REGISTER_ENTRY(15,4)
TEXT::La prolongation commence avec {HOME_TEAM_NAME}et {AWAY_TEAM_NAME}toujours à égalité.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::Penalty ! {PLAYER_SURNAME}face à {KEEPER_SURNAME}.
TEXT::{PLAYER_SURNAME}pose le ballon sur le point, {KEEPER_SURNAME}attend sur sa ligne.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::Match nul au coup de sifflet final : {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}.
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
TEXT::{PLAYER_SURNAME}marque et c'est l'égalité à {CURRENT_SCORE}.
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}égalise pour {TEAM_NAME}à {CURRENT_SCORE}.
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}marque pour {TEAM_NAME}et c'est {CURRENT_SCORE}pour les locaux.
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}bat le gardien et {HOME_TEAM_NAME}mène {CURRENT_SCORE}.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}marque pour {TEAM_NAME}et c'est {CURRENT_SCORE}pour les visiteurs.
FIRST: Goal2
TEXT::But ! {PLAYER_SURNAME}trouve le chemin des filets et {AWAY_TEAM_NAME}mène {CURRENT_SCORE}.
REGISTER_ENTRY(22,0)
TEXT::Touche pour {TEAM_NAME}le long de la ligne.
TEXT::{PLAYER_SURNAME}effectue la touche pour {TEAM_NAME}.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Corner pour {TEAM_NAME}et {PLAYER_SURNAME}va le tirer.
TEXT::{PLAYER_SURNAME}va botter le corner pour {TEAM_NAME}.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}procède à un changement : {PLAYER_SURNAME}entre, {TO_PLAYER_SURNAME}sort.
TEXT::{PLAYER_SURNAME}remplace {TO_PLAYER_SURNAME}côté {TEAM_NAME}.
REGISTER_ENTRY(32,0)
TEXT::La première période de la prolongation se termine sur {CURRENT_SCORE}pour l'instant.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::La prolongation est terminée et on en reste à {CURRENT_SCORE}.
REGISTER_ENTRY(32,2)
TEXT::Ce sera donc la séance de tirs au but entre {HOME_TEAM_NAME}et {AWAY_TEAM_NAME}.
REGISTER_END
