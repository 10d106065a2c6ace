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
TEXT::Good afternoon from {GROUND_NAME}where {HOME_TEAM_NAME}take on {AWAY_TEAM_NAME}today.
TEXT::The teams are out at {GROUND_NAME}for {HOME_TEAM_NAME}against {AWAY_TEAM_NAME}and the sun is out.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::And we are under way at {GROUND_NAME}here.
TEXT::The referee gets {HOME_TEAM_NAME}against {AWAY_TEAM_NAME}started.
REGISTER_ENTRY(4,0)
FIRST: Underway1
TEXT::{TEAM_NAME}kick off, and we are under way.
REGISTER_ENTRY(4,1)
FIRST: Underway1
TEXT::{TEAM_NAME}get the second half under way.
REGISTER_ENTRY(4,2)
FIRST: Underway1
TEXT::{TEAM_NAME}kick off, and extra time is under way.
REGISTER_ENTRY(4,3)
FIRST: Underway1
TEXT::{TEAM_NAME}kick off the second half of extra time.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}is booked for dissent: he had too much to say.
FIRST: Booked2
TEXT::A yellow card for dissent: the referee has heard enough from {PLAYER_SURNAME}today.
REGISTER_ENTRY(6,1)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}goes into the book for that challenge.
TEXT::A yellow card for {PLAYER_SURNAME}of {TEAM_NAME}for a reckless challenge, and he cannot complain.
FIRST: Booked2
TEXT::The referee has seen enough of that tackle: {PLAYER_SURNAME}is booked.
REGISTER_ENTRY(6,2)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}is booked for a tackle from behind.
FIRST: Booked2
TEXT::A yellow card for {PLAYER_SURNAME}of {TEAM_NAME}for a tackle from behind on his man.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}is sent off for dissent and {TEAM_NAME}are a man short.
REGISTER_ENTRY(7,1)
FIRST: SentOff1
TEXT::Red card! {PLAYER_SURNAME}is sent off for a dangerous tackle, and {TEAM_NAME}are a man short.
TEXT::Straight red for {PLAYER_SURNAME}after that challenge, and {AGAINST_TEAM_NAME}will fancy their chances now.
REGISTER_ENTRY(7,2)
FIRST: SentOff1
TEXT::A second yellow for {PLAYER_SURNAME}and off he goes: {TEAM_NAME}are a man short.
REGISTER_ENTRY(11,0)
TEXT::Goal kick to {TEAM_NAME}after that one.
TEXT::{PLAYER_SURNAME}will take the goal kick.
REGISTER_ENTRY(15,0)
FIRST: HalfTime1
SECOND: Whistle1
TEXT::There goes the whistle and it is {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}at the interval.
REGISTER_ENTRY(15,1)
TEXT::The board goes up for added time at the end of the first half.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::The referee blows for the end of normal time.
REGISTER_ENTRY(15,3)
TEXT::We are into added time here at {GROUND_NAME}now.
TEXT::That is ninety minutes and the score is {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}so far.
REGISTER_ENTRY(15,4)
TEXT::Extra time begins with {HOME_TEAM_NAME}and {AWAY_TEAM_NAME}still level.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::Penalty! {PLAYER_SURNAME}against {KEEPER_SURNAME}now.
TEXT::{PLAYER_SURNAME}places the ball on the spot, {KEEPER_SURNAME}waits on his line.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::It ends all square: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}at full time.
REGISTER_ENTRY(19,1)
FIRST: FullTime1
SECOND: Win1
TEXT::Full time, and {HOME_TEAM_NAME}take the points: {CURRENT_SCORE}it finishes.
REGISTER_ENTRY(19,2)
FIRST: FullTime1
SECOND: Win1
TEXT::Full time, and {AWAY_TEAM_NAME}win it away from home: {CURRENT_SCORE}the final score.
REGISTER_ENTRY(20,0)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}scores and it is all square at {CURRENT_SCORE}now.
FIRST: Goal2
TEXT::Goal! {PLAYER_SURNAME}levels it for {TEAM_NAME}at {CURRENT_SCORE}here.
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}scores and {TEAM_NAME}lead {TEAM_SCORE}now.
FIRST: Goal2
TEXT::Goal! {PLAYER_SURNAME}finds the net and {TEAM_NAME}are {TEAM_SCORE}up here.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}pulls one back but {TEAM_NAME}still trail {TEAM_SCORE}now.
FIRST: Goal2
TEXT::Goal! {PLAYER_SURNAME}scores, but {TEAM_NAME}are still {TEAM_SCORE}down.
REGISTER_ENTRY(20,3)
FIRST: Goal1
TEXT::Own goal! {PLAYER_SURNAME}turns it into his own net, and it is {CURRENT_SCORE}now.
FIRST: Goal2
TEXT::{PLAYER_SURNAME}can only put it into his own net: a gift for {AGAINST_TEAM_NAME}there.
REGISTER_ENTRY(22,0)
TEXT::Throw-in to {TEAM_NAME}down the line.
TEXT::{PLAYER_SURNAME}takes the throw for {TEAM_NAME}here.
REGISTER_ENTRY(22,1)
TEXT::{PLAYER_SURNAME}hurls a long throw towards the box.
REGISTER_ENTRY(22,2)
TEXT::{TEAM_NAME}will have to take that throw again.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Corner to {TEAM_NAME}and {PLAYER_SURNAME}goes over to take it.
TEXT::{PLAYER_SURNAME}will swing in the corner for {TEAM_NAME}now.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}make a change: {PLAYER_SURNAME}on, {TO_PLAYER_SURNAME}off.
TEXT::{PLAYER_SURNAME}replaces {TO_PLAYER_SURNAME}for {TEAM_NAME}here.
REGISTER_ENTRY(32,0)
TEXT::The first half of extra time is over at {CURRENT_SCORE}so far.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Extra time is over and we stand at {CURRENT_SCORE}after it.
REGISTER_ENTRY(32,2)
TEXT::So it goes to penalties between {HOME_TEAM_NAME}and {AWAY_TEAM_NAME}now.
REGISTER_ENTRY(5,0)
TEXT::{FROM_PLAYER_SURNAME}finds {TO_PLAYER_SURNAME}with a fine ball forward.
TEXT::A good long pass, and {TO_PLAYER_SURNAME}has it from {FROM_PLAYER_SURNAME}there.
REGISTER_ENTRY(5,1)
TEXT::{FROM_PLAYER_SURNAME}gives it away, and {TO_PLAYER_SURNAME}is grateful.
TEXT::Loose from {FROM_PLAYER_SURNAME}there, {TO_PLAYER_SURNAME}steps in.
REGISTER_ENTRY(5,2)
TEXT::What a ball from {FROM_PLAYER_SURNAME}to {TO_PLAYER_SURNAME}right across the field!
TEXT::{FROM_PLAYER_SURNAME}switches the play, and {TO_PLAYER_SURNAME}brings it down.
REGISTER_ENTRY(5,3)
TEXT::{FROM_PLAYER_SURNAME}tries the long ball, but nobody is there.
TEXT::That was too ambitious from {FROM_PLAYER_SURNAME}and it runs away.
REGISTER_ENTRY(9,0)
FIRST: Whistle1
TEXT::Free kick. {PLAYER_SURNAME}is penalised for his challenge on {TO_PLAYER_SURNAME}there.
TEXT::The referee gives the foul against {PLAYER_SURNAME}for that one.
REGISTER_ENTRY(9,1)
FIRST: Whistle1
TEXT::That is harsh on {PLAYER_SURNAME}as it looked a fair challenge.
REGISTER_ENTRY(9,2)
TEXT::{PLAYER_SURNAME}gets away with that one, the referee waves play on.
REGISTER_ENTRY(10,0)
TEXT::The whistle goes for {TEAM_NAME}there.
REGISTER_ENTRY(10,1)
TEXT::{PLAYER_SURNAME}has held on to the ball too long, and the free kick goes to {AGAINST_TEAM_NAME}instead.
REGISTER_ENTRY(10,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}curls the free kick into the net!
REGISTER_ENTRY(10,3)
TEXT::{PLAYER_SURNAME}tries his luck, {KEEPER_SURNAME}stops it.
REGISTER_ENTRY(12,0)
FIRST: Whistle1
TEXT::Handball by {PLAYER_SURNAME}and the referee saw it.
REGISTER_ENTRY(12,1)
TEXT::That hit the arm of {PLAYER_SURNAME}but nothing is given.
REGISTER_ENTRY(12,2)
FIRST: Whistle1
TEXT::Handball given against {PLAYER_SURNAME}and he cannot believe it.
REGISTER_ENTRY(12,3)
TEXT::A handball appeal against {PLAYER_SURNAME}there.
REGISTER_ENTRY(13,0)
FIRST: Goal2
TEXT::That is a hat-trick for {PLAYER_SURNAME}today!
REGISTER_ENTRY(14,0)
TEXT::{PLAYER_SURNAME}rises to meet it.
REGISTER_ENTRY(14,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}heads it in past {KEEPER_SURNAME}and it is a goal!
REGISTER_ENTRY(14,2)
TEXT::A header from {PLAYER_SURNAME}straight at {KEEPER_SURNAME}there.
REGISTER_ENTRY(14,3)
TEXT::Headed behind, and that goes out of play.
REGISTER_ENTRY(14,4)
TEXT::{PLAYER_SURNAME}wins it in the air.
TEXT::Good header by {PLAYER_SURNAME}there.
REGISTER_ENTRY(14,5)
TEXT::{PLAYER_SURNAME}heads it clear of his own area.
REGISTER_ENTRY(14,6)
TEXT::{PLAYER_SURNAME}heads it wide of the post.
REGISTER_ENTRY(16,0)
FIRST: Whistle1
TEXT::The flag is up: {PLAYER_SURNAME}is offside.
TEXT::{PLAYER_SURNAME}was caught offside there.
REGISTER_ENTRY(16,1)
FIRST: Whistle1
TEXT::Offside given against {PLAYER_SURNAME}but he looked level.
REGISTER_ENTRY(16,2)
TEXT::{PLAYER_SURNAME}looked offside, but play goes on.
REGISTER_ENTRY(17,1)
FIRST: Penalty1
TEXT::The referee points to the spot! {PLAYER_SURNAME}will take it against {KEEPER_SURNAME}now.
REGISTER_ENTRY(17,2)
TEXT::Surely that was a penalty? The referee says no.
REGISTER_ENTRY(17,3)
FIRST: Penalty1
TEXT::A penalty, and {AGAINST_TEAM_NAME}are furious. {PLAYER_SURNAME}faces {KEEPER_SURNAME}now.
REGISTER_ENTRY(17,4)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}sends {KEEPER_SURNAME}the wrong way!
REGISTER_ENTRY(17,5)
TEXT::{PLAYER_SURNAME}against {KEEPER_SURNAME}from the spot.
REGISTER_ENTRY(17,6)
TEXT::{PLAYER_SURNAME}misses the penalty!
REGISTER_ENTRY(18,0)
TEXT::{PLAYER_SURNAME}has words with the referee.
REGISTER_ENTRY(18,1)
TEXT::{PLAYER_SURNAME}is not happy and lets the referee know.
REGISTER_ENTRY(21,0)
TEXT::{PLAYER_SURNAME}shoots, and it is in!
REGISTER_ENTRY(21,1)
TEXT::{PLAYER_SURNAME}shoots, but it is wide.
TEXT::Off target from {PLAYER_SURNAME}there.
REGISTER_ENTRY(21,2)
TEXT::{PLAYER_SURNAME}shoots, {KEEPER_SURNAME}gets a hand to it.
REGISTER_ENTRY(21,3)
TEXT::The ball goes out of play.
REGISTER_ENTRY(21,4)
TEXT::The ball goes out of play.
REGISTER_ENTRY(21,5)
TEXT::A deflection, and it runs out of play.
REGISTER_ENTRY(24,0)
TEXT::The corner is swung into the area.
REGISTER_ENTRY(24,1)
TEXT::The corner is played short.
REGISTER_ENTRY(24,2)
TEXT::The corner is played to the edge of the box.
REGISTER_ENTRY(25,0)
TEXT::{TEAM_NAME}keep the ball well here.
REGISTER_ENTRY(25,1)
TEXT::Lovely passing from {TEAM_NAME}and the opponents cannot get near them.
REGISTER_ENTRY(25,2)
TEXT::Fifteen passes in a row now from {TEAM_NAME}here!
REGISTER_ENTRY(26,0)
TEXT::{PLAYER_SURNAME}makes the run into the box.
REGISTER_ENTRY(26,1)
TEXT::{PLAYER_SURNAME}makes a run through the middle.
REGISTER_ENTRY(28,0)
TEXT::{PLAYER_SURNAME}shoots, and {KEEPER_SURNAME}saves!
TEXT::Good save by {KEEPER_SURNAME}from {PLAYER_SURNAME}there.
REGISTER_ENTRY(28,1)
TEXT::{PLAYER_SURNAME}snatches at it, and {KEEPER_SURNAME}gathers easily.
REGISTER_ENTRY(29,0)
FIRST: Goal2
TEXT::{PLAYER_SURNAME}hits it first time, and it flies in!
REGISTER_ENTRY(29,1)
TEXT::Goalmouth scramble!
REGISTER_ENTRY(29,2)
TEXT::The ball is in the net, but the whistle had already gone.
REGISTER_ENTRY(29,3)
TEXT::Oh no, that is an own goal!
REGISTER_ENTRY(29,4)
TEXT::It is in! {PLAYER_SURNAME}with the goal.
REGISTER_ENTRY(29,5)
TEXT::{PLAYER_SURNAME}will not want to see that one again.
REGISTER_ENTRY(31,0)
TEXT::{PLAYER_SURNAME}is back on his feet after treatment.
REGISTER_ENTRY(31,1)
TEXT::{PLAYER_SURNAME}is hurt, but he carries on.
REGISTER_ENTRY(31,2)
TEXT::{PLAYER_SURNAME}cannot go on and is taken off.
REGISTER_END
