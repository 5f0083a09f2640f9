# Read by ctest after the discovered test lists (the test programs' <target>_TESTS).
# The long tests: their cost puts them first in a parallel run, PROCESSORS keeps them from all
# running at once with the rest of the suite (each drives Mesa's rasterizer on two threads), and
# their timeout is at least three times what they take on 8 busy cores under the address sanitizer.
# One row: test name, cost (its seconds in a release run: only the order counts), timeout (seconds).
# Every other test has the 600 s that CMakeLists.txt gives.
set(vorlune_long_tests
  PlaythroughTest.CityToTheCredits 113 1800
  EditorSearchTest.ArchetypesMenuPlacesCopiesAtTheViewCentre 42 600
  FinalLevelsTest.FinalArenaFightRunsItsPhasesToTheCredits 38 900
  PurificationStateTest.MissingPartnersCostALineEachAndNothingElse 36 600
  PlaythroughTest.MenusTutorialAndQuit 33 900
  PurificationStateTest.PromptsOfEitherDeviceAnswerInOrderWithinTheTime 32 600
  FinalBoss.PhasesRunToTheCreditsThroughTheDrains 24 900
  CameraMachine.PurificationGoesBackToItsReturnState 24 600
  FinalLevelsTest.HoverBoardStretchRidesToItsExit 22 600
  PlayerReactionStatesTest.MissingPartsSkipTheirSteps 22 600
  TutorialDummyTest.PushedAheadOfThePlayerThenWalksBackAtTheSpeedFixedWhenTheContactEnded 22 600
  PlayerMovementStatesTest.MaxXVelocityAfterEveryWayOutOfAJump 21 600
  FlockComp.ApproachesFollowsHandsOneAttackAtATimeReturnsHomeAndWaitsAgain 20 600
  EditorStartTest.WithEditorTheLevelIsEditedAndAutosaved 19 600
  PurificationStateTest.UnansweredPromptsFailWithAShake 18 600
  PlayerAttackStatesTest.ComboChains 18 600
  PlayerReactionStatesTest.CallBeamsAreMadeOnce 18 600
  CameraPixels.StaticBlendCentresThePointAndThePurificationZoomDoublesIt 16 600
  TutorialDummyTest.MissingPiecesAndAZeroPushTimeAreHarmless 15 600
  ShippedLevelsTest.EveryLevelPlaysWithoutAMissingResource 15 600
  PlayerReactionStatesTest.CallLevels 14 600
  FinalBoss.MissingPiecesAreLeftOut 14 600
  TutorialDummyTest.BeatenItRemovesTheTriggerTheBarricadesAndItself 13 600
  FlyingEnemyMachine.EachLivingStateTakesHitsItsOwnWay 12 600
  InspectorTest.RemovingTheFirstComponentKeepsTheOthersListed 12 600
  BasicEnemyTest.TransitionWalkFollowsThePlayer 12 600
  IntroCamera.TheLightGrowsAndTheLogoFlickersBySeededDraws 12 600
  PlayerReactionStatesTest.PurificationCameraAndHeal 12 600
  PlayerAttackStatesTest.BufferCutsOnTurning 11 600
  PlayerMovementStatesTest.UpwardStrikeAndGroundSlamStarts 11 600
  BasicEnemyTest.MissingPartsAreWaitedForOrSkipped 11 600
  TurretTest.AWallInTheLineOfFireHoldsTheShot 11 600
  FlyingEnemyMachine.DivesHalfACircleStrikingOnceThenFliesTheOtherHalfHome 11 600
  SimpleMovementMachineTest.WalksTurnsJumpsAndDoubleJumps 10 600
  TurretTest.SingleShotsThenTheSpreadThenTheReload 10 600
  PlayerAttackStatesTest.HeavyAnimationsAlternate 10 600
  HoverBoardTest.RespawnGivesBackTheLevelsGravityAndTheFullBox 10 600
)

set(vorlune_all_tests)
foreach(program ${vorlune_test_programs})
  list(APPEND vorlune_all_tests ${${program}_TESTS})
endforeach()

list(LENGTH vorlune_long_tests count)
set(index 0)
while(index LESS count)
  math(EXPR cost_index "${index} + 1")
  math(EXPR timeout_index "${index} + 2")
  list(GET vorlune_long_tests ${index} name)
  list(GET vorlune_long_tests ${cost_index} cost)
  list(GET vorlune_long_tests ${timeout_index} timeout)
  list(FIND vorlune_all_tests ${name} found)
  if(NOT found EQUAL -1)
    set_tests_properties(${name} PROPERTIES COST ${cost} TIMEOUT ${timeout} PROCESSORS 2)
  endif()
  math(EXPR index "${index} + 3")
endwhile()
