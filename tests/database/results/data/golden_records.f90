! Writes the interface-file records that the record writers and extenders must reproduce, with
! the statements and values the tests use, into the directory named by the first argument:
! records.qif and records.qiu (written records), width24.qif (a record at width 24),
! extend.qif and extend.qiu (continuations).
program golden_records
  implicit none
  character(len=256) :: dir
  real :: r10(10), r5(5), h11(11), c(3000), e(2500)
  character(len=72) :: dl(4), tl(5)
  character(len=12) :: tdn
  character(len=20) :: tdt(2)
  integer :: i
  call get_command_argument(1, dir)

  r10 = [10.0, 1.0, 0.1, -2.5, 3.0e10, 7.0, 8.0, 9.0, 1.0e-30, 0.0]
  r10(10) = sign(0.0, -1.0)
  r5 = [5.0, 3.4028235e38, 1.0e-40, -1.5, 0.0]
  h11 = [11.0, -1.0, 0.5, 1.0e10, 7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0]
  c(1) = 3000.0
  do i = 2, 3000
    c(i) = real(i) * 0.25 - 100.0
  end do
  e = [(real(i) * 0.5, i = 1, 2500)]
  dl(1) = 'DATE LINE ONE'
  dl(2) = 'SECOND LINE OF THE DATE'
  dl(3) = 'THIRD'
  dl(4) = 'FOURTH LINE, THE LAST ONE OF THE DATE RECORD, WHICH IS SEVENTY-TWO WIDE'
  do i = 1, 5
    write(tl(i), '(A,I1)') 'TEXT LINE ', i
  end do
  tdn = 'NODE NAMES 1'
  tdt(1) = 'FIRST TEXT LINE 1234'
  tdt(2) = 'SECOND TEXT LINE 567'

  ! Formatted records.
  open(10, file=trim(dir)//'/records.qif', form='formatted', status='replace')
  write(10, '(A8,1P,4E16.8)') 'GCOORD  ', r10(2:5)
  write(10, '(8X,1P,4E16.8)') r10(6:9)
  write(10, '(8X,1P,4E16.8)') r10(10)
  write(10, '(A8,1P,4E16.8)') 'GCOORD  ', r10(2:5)
  write(10, '(A8,1P,4E16.8)') 'GCOORD  ', r5(2:5)
  write(10, '(A8,1P,4E16.8)') 'HIERARCH', h11(1:4)
  write(10, '(8X,1P,4E16.8)') h11(5:8)
  write(10, '(8X,1P,4E16.8)') h11(9:11)
  write(10, '(A8,4F16.2)') 'IEND    ', 1.0, 0.0, 0.0, 0.0
  write(10, '(A8,4F16.2)') 'FORMAT16', 16.8
  write(10, '(A8,1P,4E16.8)') 'DATE    ', 1.0, 0.0, 4.0, 72.0
  write(10, '(A72)') dl
  write(10, '(A8,1P,4E16.8)') 'TDNODE  ', 4.0, 1.0, 112.0, 220.0
  write(10, '(8X,A)') tdn
  write(10, '(8X,A)') tdt(1)
  write(10, '(8X,A)') tdt(2)
  write(10, '(A8,1P,4E16.8)') 'TEXT    ', 1.0, 0.0, 5.0, 72.0
  write(10, '(A72)') tl(1)
  close(10)

  ! Unformatted records.
  open(11, file=trim(dir)//'/records.qiu', form='unformatted', status='replace')
  write(11) 'IRECSIZE', 2.0, 1024.0, 0.0, 0.0
  write(11) 'GCOORD  ', r10(2:5)
  write(11) '        ', r10(6:9)
  write(11) '        ', r10(10), 0.0, 0.0, 0.0
  write(11) 'GCOORD  ', r10(2:5)
  write(11) 'GCOORD  ', r5(2:5)
  write(11) 'HIERARCH', h11(1:4)
  write(11) h11(5:11)
  write(11) 'CPDATA  ', c(1:4)
  write(11) c(5:1028)
  write(11) c(1029:2052)
  write(11) c(2053:3000)
  write(11) 'IEND    ', 1.0, 0.0, 0.0, 0.0
  write(11) 'FORMAT16', 16.8, 0.0, 0.0, 0.0
  write(11) 'DATE    ', 1.0, 0.0, 4.0, 72.0
  do i = 1, 4
    write(11) dl(i)
  end do
  write(11) 'TDNODE  ', 20.0, 1.0, 112.0, 220.0
  write(11) tdn
  write(11) tdt(1)
  write(11) tdt(2)
  write(11) 'FORMAT24', 2.0, 24.16, 0.0, 0.0
  write(11) 'TEXT    ', 1.0, 0.0, 5.0, 72.0
  write(11) tl(1)
  close(11)

  ! A record at width 24.
  open(12, file=trim(dir)//'/width24.qif', form='formatted', status='replace')
  write(12, '(A8,1P,4E24.16)') 'GCOORD  ', 0.1, 1.0, 2.0, 3.0e10
  write(12, '(8X,1P,4E24.16)') r10(10)
  close(12)

  ! Continuations, formatted.
  open(13, file=trim(dir)//'/extend.qif', form='formatted', status='replace')
  write(13, '(8X,1P,4E16.8)') r10(1:4)
  write(13, '(A8,1P,4E16.8)') 'TEXT    ', 1.0, 0.0, 5.0, 72.0
  write(13, '(A72)') tl(1)
  write(13, '(A72)') tl(2:3)
  write(13, '(A72)') tl(4:5)
  close(13)

  ! Continuations, unformatted.
  open(14, file=trim(dir)//'/extend.qiu', form='unformatted', status='replace')
  write(14) 'IRECSIZE', 2.0, 1024.0, 0.0, 0.0
  write(14) '        ', r10(1:4)
  write(14) '        ', r10(5:6), 0.0, 0.0
  write(14) e(1:1024)
  write(14) e(1025:2048)
  write(14) e(2049:2500)
  write(14) e(1:1024)
  write(14) 'TEXT    ', 1.0, 0.0, 5.0, 72.0
  write(14) tl(1)
  do i = 2, 5
    write(14) tl(i)
  end do
  close(14)
end program golden_records
