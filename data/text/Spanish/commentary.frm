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
TEXT::Buenas tardes desde {GROUND_NAME}donde {HOME_TEAM_NAME}se enfrenta a {AWAY_TEAM_NAME}esta tarde.
TEXT::Los equipos ya están en el césped de {GROUND_NAME}para el {HOME_TEAM_NAME}contra {AWAY_TEAM_NAME}y luce el sol.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Y echa a rodar el balón aquí en {GROUND_NAME}esta tarde.
TEXT::El árbitro da comienzo al {HOME_TEAM_NAME}contra {AWAY_TEAM_NAME}con puntualidad.
REGISTER_ENTRY(4,0)
FIRST: HalfTime1
TEXT::Se acaba la primera parte con {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}al descanso.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}ve la amarilla por esa entrada.
TEXT::Tarjeta amarilla para {PLAYER_SURNAME}del {TEAM_NAME}y no puede protestar.
FIRST: Booked2
TEXT::El árbitro ya ha visto bastante: amarilla para {PLAYER_SURNAME}sin discusión.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}se va a la calle y el {TEAM_NAME}se queda con diez.
TEXT::¡Roja! {PLAYER_SURNAME}se marcha, y el {AGAINST_TEAM_NAME}ve ahora su oportunidad.
REGISTER_ENTRY(11,0)
TEXT::Saque de puerta para el {TEAM_NAME}tras esa jugada.
TEXT::{PLAYER_SURNAME}va a sacar de puerta.
REGISTER_ENTRY(15,0)
SECOND: Whistle1
TEXT::Pita el árbitro y es {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}al descanso.
REGISTER_ENTRY(15,1)
TEXT::El cuarto árbitro levanta el cartel del añadido al final de la primera parte.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::Se cumplen los noventa minutos y el marcador dice {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}por ahora.
REGISTER_ENTRY(15,3)
TEXT::Ya estamos en el tiempo añadido aquí en {GROUND_NAME}ahora mismo.
REGISTER_ENTRY(15,4)
TEXT::Empieza la prórroga con {HOME_TEAM_NAME}y {AWAY_TEAM_NAME}todavía empatados.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::¡Penalti! {PLAYER_SURNAME}contra {KEEPER_SURNAME}ahora.
TEXT::{PLAYER_SURNAME}coloca el balón en el punto, {KEEPER_SURNAME}espera sobre la línea.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::Acaba en tablas: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}al final.
REGISTER_ENTRY(19,1)
FIRST: FullTime1
SECOND: Win1
TEXT::Final del partido, y {HOME_TEAM_NAME}se lleva los tres puntos: {CURRENT_SCORE}es el resultado.
REGISTER_ENTRY(19,2)
FIRST: FullTime1
SECOND: Win1
TEXT::Final del partido, y {AWAY_TEAM_NAME}gana a domicilio: {CURRENT_SCORE}es el resultado final.
REGISTER_ENTRY(20,0)
FIRST: Goal1
TEXT::Marca {PLAYER_SURNAME}y todo vuelve a estar igualado con {CURRENT_SCORE}ahora.
FIRST: Goal2
TEXT::¡Gol! {PLAYER_SURNAME}empata para el {TEAM_NAME}con {CURRENT_SCORE}aquí.
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::Marca {PLAYER_SURNAME}para el {TEAM_NAME}y es {CURRENT_SCORE}para los locales.
FIRST: Goal2
TEXT::¡Gol! {PLAYER_SURNAME}bate al portero y {HOME_TEAM_NAME}gana {CURRENT_SCORE}ahora.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::Marca {PLAYER_SURNAME}para el {TEAM_NAME}y es {CURRENT_SCORE}para los visitantes.
FIRST: Goal2
TEXT::¡Gol! {PLAYER_SURNAME}encuentra la red y {AWAY_TEAM_NAME}gana {CURRENT_SCORE}ahora.
REGISTER_ENTRY(22,0)
TEXT::Saque de banda para el {TEAM_NAME}junto a la línea.
TEXT::{PLAYER_SURNAME}saca de banda para el {TEAM_NAME}aquí.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Córner para el {TEAM_NAME}y {PLAYER_SURNAME}va a sacarlo.
TEXT::{PLAYER_SURNAME}va a colgar el córner para el {TEAM_NAME}ahora.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::Cambio en el {TEAM_NAME}: entra {PLAYER_SURNAME}y sale {TO_PLAYER_SURNAME}del campo.
TEXT::{PLAYER_SURNAME}sustituye a {TO_PLAYER_SURNAME}en el {TEAM_NAME}aquí.
REGISTER_ENTRY(32,0)
TEXT::Se acaba la primera parte de la prórroga con {CURRENT_SCORE}por ahora.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Se acaba la prórroga y estamos con {CURRENT_SCORE}tras ella.
REGISTER_ENTRY(32,2)
TEXT::Así que habrá penaltis entre {HOME_TEAM_NAME}y {AWAY_TEAM_NAME}ahora.
REGISTER_END
