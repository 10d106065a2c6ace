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
TEXT::Buenas tardes desde {GROUND_NAME}donde {HOME_TEAM_NAME}se enfrenta a {AWAY_TEAM_NAME}esta tarde.
TEXT::Los equipos ya están en el césped de {GROUND_NAME}para el {HOME_TEAM_NAME}contra {AWAY_TEAM_NAME}y luce el sol.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Y echa a rodar el balón aquí en {GROUND_NAME}esta tarde.
TEXT::El árbitro da comienzo al {HOME_TEAM_NAME}contra {AWAY_TEAM_NAME}con puntualidad.
REGISTER_ENTRY(4,0)
FIRST: Underway1
TEXT::Saca de centro el {TEAM_NAME}y arranca el partido.
REGISTER_ENTRY(4,1)
FIRST: Underway1
TEXT::El {TEAM_NAME}pone en juego la segunda parte.
REGISTER_ENTRY(4,2)
FIRST: Underway1
TEXT::El {TEAM_NAME}saca de centro y empieza la prórroga.
REGISTER_ENTRY(4,3)
FIRST: Underway1
TEXT::El {TEAM_NAME}saca para la segunda parte de la prórroga.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}ve la amarilla por protestar: ha hablado demasiado.
FIRST: Booked2
TEXT::Amarilla por protestar: el árbitro ya ha oído bastante a {PLAYER_SURNAME}!
REGISTER_ENTRY(6,1)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}ve la amarilla por esa entrada.
TEXT::Tarjeta amarilla para {PLAYER_SURNAME}del {TEAM_NAME}por una entrada imprudente, y no puede protestar.
FIRST: Booked2
TEXT::El árbitro ya ha visto bastante de esas entradas: amarilla para {PLAYER_SURNAME}sin discusión.
REGISTER_ENTRY(6,2)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}ve la amarilla por una entrada por detrás.
FIRST: Booked2
TEXT::Tarjeta amarilla para {PLAYER_SURNAME}del {TEAM_NAME}por entrar por detrás a su rival.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}es expulsado por protestar y el {TEAM_NAME}se queda con uno menos.
REGISTER_ENTRY(7,1)
FIRST: SentOff1
TEXT::¡Roja! {PLAYER_SURNAME}es expulsado por una entrada peligrosa, y el {TEAM_NAME}se queda con uno menos.
TEXT::Roja directa para {PLAYER_SURNAME}tras esa entrada, y el {AGAINST_TEAM_NAME}ve ahora su oportunidad.
REGISTER_ENTRY(7,2)
FIRST: SentOff1
TEXT::Segunda amarilla para {PLAYER_SURNAME}y a la calle: el {TEAM_NAME}se queda con uno menos.
REGISTER_ENTRY(11,0)
TEXT::Saque de puerta para el {TEAM_NAME}tras esa jugada.
TEXT::{PLAYER_SURNAME}va a sacar de puerta.
REGISTER_ENTRY(15,0)
FIRST: HalfTime1
SECOND: Whistle1
TEXT::Pita el árbitro y es {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}al descanso.
REGISTER_ENTRY(15,1)
TEXT::El cuarto árbitro levanta el cartel del añadido al final de la primera parte.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::El árbitro pita el final del tiempo reglamentario.
REGISTER_ENTRY(15,3)
TEXT::Ya estamos en el tiempo añadido aquí en {GROUND_NAME}ahora mismo.
TEXT::Se cumplen los noventa minutos y el marcador dice {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}por ahora.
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
TEXT::Marca {PLAYER_SURNAME}y el {TEAM_NAME}gana {TEAM_SCORE}ahora.
FIRST: Goal2
TEXT::¡Gol! {PLAYER_SURNAME}encuentra la red y el {TEAM_NAME}se pone {TEAM_SCORE}aquí.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}recorta distancias pero el {TEAM_NAME}pierde {TEAM_SCORE}ahora.
FIRST: Goal2
TEXT::¡Gol! Marca {PLAYER_SURNAME}pero el {TEAM_NAME}sigue perdiendo {TEAM_SCORE}!
REGISTER_ENTRY(20,3)
FIRST: Goal1
TEXT::¡Gol en propia puerta! {PLAYER_SURNAME}la mete en su propia portería, y es {CURRENT_SCORE}ahora.
FIRST: Goal2
TEXT::{PLAYER_SURNAME}la manda a su propia red: ¡un regalo para el {AGAINST_TEAM_NAME}!
REGISTER_ENTRY(22,0)
TEXT::Saque de banda para el {TEAM_NAME}junto a la línea.
TEXT::{PLAYER_SURNAME}saca de banda para el {TEAM_NAME}aquí.
REGISTER_ENTRY(22,1)
TEXT::{PLAYER_SURNAME}saca largo de banda hacia el área.
REGISTER_ENTRY(22,2)
TEXT::El {TEAM_NAME}tendrá que repetir el saque de banda.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Córner para el {TEAM_NAME}y {PLAYER_SURNAME}va a sacarlo.
TEXT::{PLAYER_SURNAME}va a colgar el córner para el {TEAM_NAME}ahora.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::Mueve el banquillo el {TEAM_NAME}y entra {PLAYER_SURNAME}por {TO_PLAYER_SURNAME}ahora.
TEXT::{PLAYER_SURNAME}sustituye a {TO_PLAYER_SURNAME}en el {TEAM_NAME}aquí.
REGISTER_ENTRY(32,0)
TEXT::Se acaba la primera parte de la prórroga con {CURRENT_SCORE}por ahora.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Se acaba la prórroga y estamos con {CURRENT_SCORE}tras ella.
REGISTER_ENTRY(32,2)
TEXT::Así que habrá penaltis entre {HOME_TEAM_NAME}y {AWAY_TEAM_NAME}ahora.
REGISTER_ENTRY(5,0)
TEXT::{FROM_PLAYER_SURNAME}encuentra a {TO_PLAYER_SURNAME}con un gran balón en largo.
TEXT::Buen pase en largo de {FROM_PLAYER_SURNAME}y {TO_PLAYER_SURNAME}ya la tiene.
REGISTER_ENTRY(5,1)
TEXT::{FROM_PLAYER_SURNAME}la pierde y {TO_PLAYER_SURNAME}se lo agradece.
TEXT::Pase impreciso de {FROM_PLAYER_SURNAME}y {TO_PLAYER_SURNAME}se anticipa.
REGISTER_ENTRY(5,2)
TEXT::¡Qué balón de {FROM_PLAYER_SURNAME}a {TO_PLAYER_SURNAME}cruzando todo el campo!
TEXT::{FROM_PLAYER_SURNAME}cambia el juego de banda y {TO_PLAYER_SURNAME}la controla.
REGISTER_ENTRY(5,3)
TEXT::{FROM_PLAYER_SURNAME}busca el pase largo, pero no hay nadie.
TEXT::Muy ambicioso lo de {FROM_PLAYER_SURNAME}y el balón se marcha fuera.
REGISTER_ENTRY(9,0)
FIRST: Whistle1
TEXT::Falta. El árbitro pita la entrada de {PLAYER_SURNAME}sobre {TO_PLAYER_SURNAME}en esa jugada.
TEXT::El árbitro señala falta de {PLAYER_SURNAME}en esa acción.
REGISTER_ENTRY(9,1)
FIRST: Whistle1
TEXT::Muy riguroso el árbitro con {PLAYER_SURNAME}porque parecía una entrada limpia.
REGISTER_ENTRY(9,2)
TEXT::{PLAYER_SURNAME}se libra de esa, el árbitro manda seguir.
REGISTER_ENTRY(10,0)
TEXT::Pita el árbitro a favor del {TEAM_NAME}en esa acción.
REGISTER_ENTRY(10,1)
TEXT::{PLAYER_SURNAME}se ha entretenido demasiado con el balón, y la falta es a favor del {AGAINST_TEAM_NAME}esta vez.
REGISTER_ENTRY(10,2)
FIRST: Goal1
TEXT::¡{PLAYER_SURNAME}la mete con rosca de falta directa!
REGISTER_ENTRY(10,3)
TEXT::{PLAYER_SURNAME}prueba suerte y {KEEPER_SURNAME}la para.
REGISTER_ENTRY(12,0)
FIRST: Whistle1
TEXT::Mano de {PLAYER_SURNAME}y el árbitro lo ha visto.
REGISTER_ENTRY(12,1)
TEXT::Le da en el brazo a {PLAYER_SURNAME}pero el árbitro no pita nada.
REGISTER_ENTRY(12,2)
FIRST: Whistle1
TEXT::Pitan mano de {PLAYER_SURNAME}y no se lo puede creer.
REGISTER_ENTRY(12,3)
TEXT::Piden mano de {PLAYER_SURNAME}en esa jugada.
REGISTER_ENTRY(13,0)
FIRST: Goal2
TEXT::¡Triplete de {PLAYER_SURNAME}en este partido!
REGISTER_ENTRY(14,0)
TEXT::{PLAYER_SURNAME}se eleva para rematar.
REGISTER_ENTRY(14,1)
FIRST: Goal1
TEXT::¡{PLAYER_SURNAME}bate de cabeza a {KEEPER_SURNAME}y es gol!
REGISTER_ENTRY(14,2)
TEXT::Cabezazo de {PLAYER_SURNAME}a las manos de {KEEPER_SURNAME}sin peligro.
REGISTER_ENTRY(14,3)
TEXT::La peina hacia atrás y el balón se marcha fuera.
REGISTER_ENTRY(14,4)
TEXT::{PLAYER_SURNAME}la gana por arriba.
TEXT::Buen cabezazo de {PLAYER_SURNAME}en esa acción.
REGISTER_ENTRY(14,5)
TEXT::{PLAYER_SURNAME}la despeja de cabeza lejos de su área.
REGISTER_ENTRY(14,6)
TEXT::El cabezazo de {PLAYER_SURNAME}se marcha junto al palo.
REGISTER_ENTRY(16,0)
FIRST: Whistle1
TEXT::Sube la bandera: {PLAYER_SURNAME}está en fuera de juego.
TEXT::Pillan a {PLAYER_SURNAME}en fuera de juego.
REGISTER_ENTRY(16,1)
FIRST: Whistle1
TEXT::Pitan fuera de juego a {PLAYER_SURNAME}pero parecía en línea.
REGISTER_ENTRY(16,2)
TEXT::{PLAYER_SURNAME}parecía en fuera de juego, pero el juego sigue.
REGISTER_ENTRY(17,1)
FIRST: Penalty1
TEXT::¡El árbitro señala el punto de penalti! {PLAYER_SURNAME}lo lanzará ante {KEEPER_SURNAME}ahora.
REGISTER_ENTRY(17,2)
TEXT::¿Pero eso no era penalti? El árbitro dice que no.
REGISTER_ENTRY(17,3)
FIRST: Penalty1
TEXT::Penalti, y el {AGAINST_TEAM_NAME}está que trina. {PLAYER_SURNAME}se planta ante {KEEPER_SURNAME}ahora.
REGISTER_ENTRY(17,4)
FIRST: Goal1
TEXT::¡{PLAYER_SURNAME}manda a {KEEPER_SURNAME}al otro lado!
REGISTER_ENTRY(17,5)
TEXT::{PLAYER_SURNAME}contra {KEEPER_SURNAME}desde los once metros.
REGISTER_ENTRY(17,6)
TEXT::¡{PLAYER_SURNAME}falla el penalti!
REGISTER_ENTRY(18,0)
TEXT::{PLAYER_SURNAME}le dice cuatro cosas al árbitro.
REGISTER_ENTRY(18,1)
TEXT::{PLAYER_SURNAME}no está contento y se lo hace saber al árbitro.
REGISTER_ENTRY(21,0)
TEXT::¡{PLAYER_SURNAME}dispara y es gol!
REGISTER_ENTRY(21,1)
TEXT::{PLAYER_SURNAME}dispara, pero se va fuera.
TEXT::Disparo desviado de {PLAYER_SURNAME}en esa acción.
REGISTER_ENTRY(21,2)
TEXT::{PLAYER_SURNAME}dispara y {KEEPER_SURNAME}llega a tocarla.
REGISTER_ENTRY(21,3)
TEXT::El balón sale del campo.
REGISTER_ENTRY(21,4)
TEXT::El balón sale del campo.
REGISTER_ENTRY(21,5)
TEXT::Rebota en un defensa y se marcha fuera.
REGISTER_ENTRY(24,0)
TEXT::Cuelgan el córner al área.
REGISTER_ENTRY(24,1)
TEXT::Sacan el córner en corto.
REGISTER_ENTRY(24,2)
TEXT::Sacan el córner hacia la frontal del área.
REGISTER_ENTRY(25,0)
TEXT::El {TEAM_NAME}mueve bien el balón en estos minutos.
REGISTER_ENTRY(25,1)
TEXT::¡Qué manera de tocar del {TEAM_NAME}y el rival ni la huele!
REGISTER_ENTRY(25,2)
TEXT::¡Ya van quince pases seguidos del {TEAM_NAME}en esta jugada!
REGISTER_ENTRY(26,0)
TEXT::{PLAYER_SURNAME}se desmarca hacia el área.
REGISTER_ENTRY(26,1)
TEXT::{PLAYER_SURNAME}avanza por el centro.
REGISTER_ENTRY(28,0)
TEXT::¡{PLAYER_SURNAME}dispara y {KEEPER_SURNAME}la saca!
TEXT::Buena parada de {KEEPER_SURNAME}al disparo de {PLAYER_SURNAME}en esa jugada.
REGISTER_ENTRY(28,1)
TEXT::{PLAYER_SURNAME}se precipita y {KEEPER_SURNAME}bloca sin problemas.
REGISTER_ENTRY(29,0)
FIRST: Goal2
TEXT::¡{PLAYER_SURNAME}le pega de primeras y entra como un cohete!
REGISTER_ENTRY(29,1)
TEXT::¡Qué lío en el área pequeña!
REGISTER_ENTRY(29,2)
TEXT::El balón entra, pero el árbitro ya había pitado.
REGISTER_ENTRY(29,3)
TEXT::¡Ay, no, gol en propia puerta!
REGISTER_ENTRY(29,4)
TEXT::¡Dentro! {PLAYER_SURNAME}firma el gol.
REGISTER_ENTRY(29,5)
TEXT::{PLAYER_SURNAME}no querrá volver a ver esa jugada.
REGISTER_ENTRY(31,0)
TEXT::{PLAYER_SURNAME}vuelve a estar en pie tras ser atendido.
REGISTER_ENTRY(31,1)
TEXT::{PLAYER_SURNAME}está tocado, pero sigue en el campo.
REGISTER_ENTRY(31,2)
TEXT::{PLAYER_SURNAME}no puede seguir y tiene que retirarse.
REGISTER_END
