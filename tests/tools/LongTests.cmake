# Read by ctest after the discovered tests: the matches played on the wall
# clock take up to a minute each, so a parallel run starts them first. A name
# that no longer exists is skipped.
foreach(_t
    VersusMatchRoadTest.TwoHostsAreMatchedPlayToTheEndAndEachMiniMapShowsTheOtherBoard
    VersusSkillRoadTest.MyAttacksAndSkillsLandTheHurryUpWarnsAndTheEndReachesTheResultScreen
    VersusSparringRoadTest.TheOpponentsAttacksAndMyAssistantActOnMyBoard
    VersusSkillMiniMapRoadTest.TheCellsTheOtherPlayersSkillBrokeShowBrokenOnMyMiniMap
    VersusHudRoadTest.TheHudFollowsAMatchAgainstTheSparringOpponent
    VersusResultRoadTest.APromotingWinIsAppliedShownAndTheLobbyButtonLeadsBack
    VersusResultRoadTest.ARefusedLeaveShowsTheErrorBoxAndTheResultStays
    FriendBattleMatchRoadTest.AnAcceptedChallengeIsPlayedToItsEndAndBothPlayersReturnToTheVersusLobby
    DeclinedOrUnanswered/FriendBattleUnmetRoadTest.TheChallengerGetsTheNoticeBoxAndNoMatchIsPlayed/unanswered)
  set_tests_properties(${_t} PROPERTIES COST 50)
endforeach()
